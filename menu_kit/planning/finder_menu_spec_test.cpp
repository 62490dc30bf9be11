// SPDX-License-Identifier: MIT
#include "menu_kit/planning/finder_menu_spec.h"

#include <gtest/gtest.h>

#include <map>

namespace FinderMenuKit {
namespace {

using Strings = std::vector<std::string>;
using Surface = FinderMenuContext::Surface;
using Item = FinderMenuItemSpec;

// A configuration with every action on and records that exercise each filter; ids are
// labelled so that a planned item shows which record it stands for.
struct Fixture {
    // Tests change this freely before planning; labels still fits as long as the record ids stay
    // the same.
    FinderMenuConfig config;
    std::map<UUID, std::string> labels;

    Fixture() {
        config.isEnabled = true;
        // Some actions are off by default, so the set is emptied to start with everything on.
        config.disabledActions.clear();
        // The two flags decide where the application is offered, and the three calls below cover
        // both places and either one alone. Their order matters, as a later test finds MenuOnly at
        // index 1.
        auto app = [&](std::string name, bool inMenu, bool onToolbar) {
            ExternalApp a{UUID::random(), name,  "b." + name, "/" + name, {}, {},
                          false,          false, inMenu,      onToolbar};
            labels[a.id] = "app:" + name;
            config.apps.push_back(a);
        };
        app("Both", true, true);
        app("MenuOnly", true, false);
        app("ToolbarOnly", false, true);

        auto type = [&](std::optional<NewFileType::Builtin> builtin, std::string name, bool enabled,
                        std::string label) {
            NewFileType t = builtin ? NewFileType::make(*builtin) : NewFileType{};
            // A built-in type keeps the id that make gave it; a custom one needs an id of its own
            // here, before the label is stored under it.
            if (!builtin)
                t.id = UUID::random();
            t.name = std::move(name);
            t.isEnabled = enabled;
            labels[t.id] = "type:" + label;
            config.newFileTypes.push_back(t);
        };
        // The built-in and the custom type share the name "Report", yet the expected titles
        // differ: the built-in one shows its own title and the custom one its name.
        type(NewFileType::Builtin::word, "Report", true, "word");
        // Disabled, so it must be missing from the plan. It also shifts the indexes: the custom
        // type is record 2 but planned item 1.
        type(NewFileType::Builtin::markdown, "", false, "markdown-off");
        type(std::nullopt, "Report", true, "custom");

        auto directory = [&](std::string name, std::string label) {
            CommonDirectory d{UUID::random(), name, "/d/" + label, "folder"};
            labels[d.id] = "dir:" + label;
            config.directories.push_back(d);
        };
        directory("Projects", "projects");
        // An empty name must not drop the record; its item just has an empty title.
        directory("", "unnamed");
    }

    // Turns an item into one line: command, "@" and the record's label if there is an id, title
    // key, arguments in brackets, and "!" if confirmation is skipped. A custom file type reads
    // "newFile@type:custom Report".
    std::string describe(const Item& item) const {
        // This must come first: the separator carries a CopyPaths command and would otherwise read
        // as a copy item.
        if (item.isSeparator)
            return "---";
        std::string text;
        if (std::holds_alternative<Item::CopyPaths>(item.command)) {
            text = "copyPaths";
        } else if (std::holds_alternative<Item::CopyFileNames>(item.command)) {
            text = "copyFileNames";
        } else if (std::holds_alternative<Item::LaunchHost>(item.command)) {
            text = "launchHost";
        } else {
            const auto& send = std::get<Item::Send>(item.command);
            text = std::string(rawValue(send.action));
            // at() throws for an id that belongs to no record of this fixture, so a stray id fails
            // the test instead of printing an empty label.
            if (send.itemID)
                text += "@" + labels.at(*send.itemID);
        }
        // The key is printed unformatted with its arguments after it, so a wrong key and a wrong
        // argument can be told apart.
        text += " " + item.title.key();
        for (const auto& argument : item.title.formatArguments()) {
            if (const auto* name = std::get_if<std::string>(&argument)) {
                text += " (" + *name + ")";
            } else {
                text += " (" + std::to_string(std::get<std::int64_t>(argument)) + ")";
            }
        }
        if (item.skipConfirmation)
            text += " !";
        return text;
    }

    std::vector<Strings> describe(const FinderMenuSpec& spec) const {
        std::vector<Strings> sections;
        // The order of this list must match the expected lists in the table: items, openWith,
        // newFile, directories, trailing.
        for (const auto* list :
             {&spec.items, &spec.openWith, &spec.newFile, &spec.directories, &spec.trailing}) {
            Strings lines;
            for (const Item& item : *list)
                lines.push_back(describe(item));
            sections.push_back(lines);
        }
        return sections;
    }
};

// After the target, the flags are host running, Option held, selection contains hidden, container
// has hidden items.
FinderMenuContext context(Strings selection, std::optional<std::string> target, bool hostRunning,
                          bool holdsOption = false, bool selectionHidden = false,
                          bool containerHidden = false, Surface surface = Surface::items) {
    // The values are matched to the fields by position, so they must follow the declaration order
    // in FinderMenuContext. Swapping two of the flags would still compile.
    return FinderMenuContext{surface,     std::move(selection), std::move(target), hostRunning,
                             holdsOption, selectionHidden,      containerHidden};
}

// ToolbarOnly is missing because these are the items for surfaces other than the toolbar.
const Strings kOpenWithInMenus = {"openWithApp@app:Both Both", "openWithApp@app:MenuOnly MenuOnly"};
const Strings kNewFiles = {"newFile@type:word Word 文档", "newFile@type:custom Report"};
// The second line ends in a space: the separating space is printed even though the title after it
// is empty.
const Strings kDirectories = {"openDirectory@dir:projects Projects", "openDirectory@dir:unnamed "};

// One row of the table: a change to the fixture's configuration, the menu request, and the whole
// menu that must come out. The change is a plain function pointer, so the lambdas that fill it
// cannot capture.
struct WholeMenuCase {
    const char* situation;
    void (*adjust)(FinderMenuConfig&);
    FinderMenuContext context;
    std::vector<Strings> expected;  // items, openWith, newFile, directories, trailing
};

// For rows that use the fixture's configuration unchanged.
void keep(FinderMenuConfig&) {}

TEST(FinderMenuSpec, WholeMenuBySituation) {
    // Rows list all five sections, so an item that turns up in the wrong place fails too. The
    // first row sets every flag in the context, and the empty result shows that the
    // configuration's own switch outranks them all.
    const WholeMenuCase cases[] = {
        {"configuration disabled",
         [](FinderMenuConfig& c) { c.isEnabled = false; },
         context({"/tmp/a.txt"}, "/tmp", true, true, true, true),
         {{}, {}, {}, {}, {}}},
        {"host not running, selection",
         keep,
         context({"/tmp/a.txt"}, "/tmp", false),
         {{"copyPaths 拷贝路径", "copyFileNames 拷贝文件名"},
          {},
          {},
          {},
          {"launchHost 启动Korvane"}}},
        {"host not running, no selection",
         keep,
         context({}, "/tmp", false, false, false, true),
         {{}, {}, {}, {}, {"launchHost 启动Korvane"}}},
        {"host running, one visible item selected",
         keep,
         context({"/tmp/a.txt"}, "/tmp", true),
         {{"copyPaths 拷贝路径", "copyFileNames 拷贝文件名", "---", "setHidden 隐藏「%@」 (a.txt)"},
          kOpenWithInMenus,
          kNewFiles,
          kDirectories,
          {"delete 直接删除…"}}},
        {"host running, two items selected, one hidden, Option held",
         keep,
         context({"/tmp/a", "/tmp/.b"}, "/tmp", true, true, true),
         {{"copyPaths 拷贝路径", "copyFileNames 拷贝文件名", "---",
           "unhide 取消隐藏%lld 个项目 (2)"},
          kOpenWithInMenus,
          kNewFiles,
          kDirectories,
          {"delete 直接删除（不确认） !"}}},
        {"host running, no selection, target with hidden items",
         keep,
         context({}, "/tmp", true, true, false, true),
         {{"showHiddenItems 显示隐藏的项目"}, kOpenWithInMenus, kNewFiles, kDirectories, {}}},
        {"host running, no selection, no target",
         keep,
         context({}, std::nullopt, true, false, false, true),
         {{}, kOpenWithInMenus, {}, kDirectories, {}}},
        {"toolbar keeps the applications shown on the toolbar",
         keep,
         context({}, "/tmp", true, false, false, false, Surface::toolbar),
         {{},
          {"openWithApp@app:Both Both", "openWithApp@app:ToolbarOnly ToolbarOnly"},
          kNewFiles,
          kDirectories,
          {}}},
        {"copy items off: the hide item alone, no separator",
         [](FinderMenuConfig& c) {
             // With no copy item before it, the hide item needs no separator. Turning off just one
             // of the two, as a later row does, still leaves the separator in place.
             c.disabledActions = {"copyPath", "copyFileName"};
         },
         context({"/tmp/a.txt"}, "/tmp", true),
         {{"setHidden 隐藏「%@」 (a.txt)"},
          kOpenWithInMenus,
          kNewFiles,
          kDirectories,
          {"delete 直接删除…"}}},
        {"toggleHidden off: copy items alone, no separator",
         [](FinderMenuConfig& c) { c.disabledActions = {"toggleHidden"}; },
         context({"/tmp/a.txt"}, "/tmp", true),
         {{"copyPaths 拷贝路径", "copyFileNames 拷贝文件名"},
          kOpenWithInMenus,
          kNewFiles,
          kDirectories,
          {"delete 直接删除…"}}},
        {"one copy item, then the hide item",
         [](FinderMenuConfig& c) { c.disabledActions = {"copyPath"}; },
         context({"/a/", "/b"}, "/", true),
         {{"copyFileNames 拷贝文件名", "---", "setHidden 隐藏%lld 个项目 (2)"},
          kOpenWithInMenus,
          kNewFiles,
          kDirectories,
          {"delete 直接删除…"}}},
        {"every action off, host running: nothing",
         [](FinderMenuConfig& c) {
             // The context offers a selection and hidden files, so the empty menu is due to the
             // switched-off actions alone.
             for (FinderActionID id : allActionIDs)
                 c.setEnabled(false, id);
         },
         context({"/tmp/a.txt"}, "/tmp", true, true, true, true),
         {{}, {}, {}, {}, {}}},
        {"every action off, host not running: still the launch item",
         [](FinderMenuConfig& c) {
             // The launch item depends on no action, only on the configuration being enabled and
             // the host not running.
             for (FinderActionID id : allActionIDs)
                 c.setEnabled(false, id);
         },
         context({"/tmp/a.txt"}, "/tmp", false),
         {{}, {}, {}, {}, {"launchHost 启动Korvane"}}},
        {"unknown spellings disable nothing",
         [](FinderMenuConfig& c) {
             // Names are matched exactly: a different case or a trailing space makes an entry
             // match no action, so the open-with and new-file sections stay.
             c.disabledActions = {"OpenWith", "newfile", "directDelete "};
         },
         context({}, "/tmp", true),
         {{}, kOpenWithInMenus, kNewFiles, kDirectories, {}}},
        {"the default configuration",
         [](FinderMenuConfig& c) { c.disabledActions = defaultDisabledActions(); },
         context({"/tmp/a.txt"}, "/tmp", true),
         {{"copyPaths 拷贝路径", "copyFileNames 拷贝文件名", "---", "setHidden 隐藏「%@」 (a.txt)"},
          {},
          kNewFiles,
          {},
          {}}},
    };
    for (const WholeMenuCase& c : cases) {
        SCOPED_TRACE(c.situation);
        // A fresh fixture for each row keeps one row's adjustment from reaching the next.
        Fixture fixture;
        c.adjust(fixture.config);
        // The configuration is passed as a copy, so the fixture's ids and labels still match when
        // the plan is described.
        const FinderMenuSpec spec = FinderMenuSpec::build(fixture.config, c.context);
        EXPECT_EQ(fixture.describe(spec), c.expected);
        // vector<Strings>(5) is five empty sections, the shape describe gives for an empty plan.
        EXPECT_EQ(spec.isEmpty(), c.expected == std::vector<Strings>(5));
    }
}

// Covers the choice between the name and count titles, and how the file name is taken from the
// path.
TEST(FinderMenuSpec, HiddenTitle) {
    struct Case {
        Strings paths;
        bool unhide;
        Item::Title expected;
    };
    using Title = Item::Title;
    // Trailing slashes are dropped, so "/tmp/dir///" gives "dir", while a path of slashes alone
    // gives "/". An empty list takes the count form with 0.
    const Case cases[] = {
        {{"/tmp/notes.txt"}, true, Title::name("取消隐藏「%@」", "notes.txt")},
        {{"/tmp/dir///"}, false, Title::name("隐藏「%@」", "dir")},
        {{"/"}, false, Title::name("隐藏「%@」", "/")},
        {{"///"}, false, Title::name("隐藏「%@」", "/")},
        {{"relative"}, false, Title::name("隐藏「%@」", "relative")},
        {{"/a", "/b", "/c"}, false, Title::count("隐藏%lld 个项目", 3)},
        {{"/a", "/b"}, true, Title::count("取消隐藏%lld 个项目", 2)},
        {{}, false, Title::count("隐藏%lld 个项目", 0)},
    };
    for (const Case& c : cases) {
        // The failure message shows the first path, and the empty row has none, hence the check
        // before paths[0].
        EXPECT_EQ(FinderMenuSpec::hiddenTitle(c.paths, c.unhide), c.expected)
            << (c.paths.empty() ? "" : c.paths[0]);
    }
}

TEST(FinderMenuSpec, ItemsCarryTheIdsOfTheirRecordsAndOnlyDeleteMaySkipConfirmation) {
    Fixture fixture;
    // One path is selected and Option is held. The container's hidden items are flagged as well,
    // but a selection takes precedence, so the fourth flat item is the hide item.
    const FinderMenuSpec spec =
        FinderMenuSpec::build(fixture.config, context({"/a"}, "/", true, true, false, true));
    // Planned item 1 is MenuOnly, which is also application record 1, as nothing before it is
    // filtered out on this surface.
    EXPECT_EQ(std::get<Item::Send>(spec.openWith.at(1).command).itemID, fixture.config.apps[1].id);
    // Planned item 1 comes from record 2 because the disabled markdown type lies between the two
    // enabled ones. An id taken by planned position would be wrong here.
    EXPECT_EQ(std::get<Item::Send>(spec.newFile.at(1).command).itemID,
              fixture.config.newFileTypes[2].id);
    EXPECT_EQ(std::get<Item::Send>(spec.directories.at(0).command).itemID,
              fixture.config.directories[0].id);
    // Index 3 follows the two copy items and the separator. Hide and delete act on the selection,
    // so neither names a record.
    EXPECT_EQ(std::get<Item::Send>(spec.items.at(3).command).itemID, std::nullopt);
    EXPECT_EQ(std::get<Item::Send>(spec.trailing.at(0).command).itemID, std::nullopt);
    // The trailing section is left out of the loop because its delete item is the one allowed to
    // skip confirmation.
    for (const auto* list : {&spec.items, &spec.openWith, &spec.newFile, &spec.directories}) {
        for (const Item& item : *list)
            EXPECT_FALSE(item.skipConfirmation) << item.title.key();
    }
    // True because the context holds Option; without it the same item would ask first.
    EXPECT_TRUE(spec.trailing.at(0).skipConfirmation);
}

TEST(FinderMenuItemSpec, SeparatorAndTitles) {
    const Item& separator = Item::separator();
    EXPECT_TRUE(separator.isSeparator);
    EXPECT_FALSE(separator.skipConfirmation);
    EXPECT_TRUE(std::holds_alternative<Item::CopyPaths>(separator.command));
    EXPECT_EQ(separator.title, Item::Title::text(""));
    // The two items differ in isSeparator alone, so this fails if equality stops looking at that
    // flag.
    EXPECT_NE(separator, Item(Item::CopyPaths{}, Item::Title::text(""), false));

    using Title = Item::Title;
    EXPECT_TRUE(Title::text("k").formatArguments().empty());
    EXPECT_EQ(Title::name("k", "n").formatArguments(),
              std::vector<Item::FormatArgument>{std::string("n")});
    // The braces make the argument a 64-bit integer, the type the variant holds for a count.
    EXPECT_EQ(Title::count("k", 7).formatArguments(),
              std::vector<Item::FormatArgument>{std::int64_t{7}});
    EXPECT_NE(Title::name("k", "n"), Title::name("k", "m"));
    // The same key and the same digits, once as a string and once as a number: the kind keeps them
    // apart.
    EXPECT_NE(Title::name("k", "7"), Title::count("k", 7));
    // An empty name is still a name title, whose format takes an argument, so it must not equal
    // plain text.
    EXPECT_NE(Title::text("k"), Title::name("k", ""));
}

TEST(FinderMenuContext, SurfacesReadBackFromTheirRawValues) {
    // Catches a surface listed in allSurfaces that has no spelling of its own, since two surfaces
    // sharing one could not both read back.
    for (Surface surface : allSurfaces) {
        EXPECT_EQ(surfaceFromRawValue(rawValue(surface)), surface);
    }
    // The round trip above would hold for any distinct spellings, so one is checked literally.
    EXPECT_EQ(rawValue(Surface::toolbar), "toolbar");
    // Reading back is case-sensitive.
    EXPECT_EQ(surfaceFromRawValue("Items"), std::nullopt);
    EXPECT_FALSE(FinderMenuContext{}.hasSelection());
}

}  // namespace
}  // namespace FinderMenuKit
