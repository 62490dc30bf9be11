// SPDX-License-Identifier: MIT
#include "fronts/common/file_manager_front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "finder_extension/platform/sim/sim_platform.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderMenuConfig;

// The front over a simulated platform, with the front's own controller and Alt sampling in place
// of the simulated ones, as the module wires them.
class FileManagerFrontTest : public ::testing::Test {
  protected:
    // The delegate is made from a platform that already holds the fixture's controller and
    // eventFlags, and the front is given the same two objects. With separate ones, the request the
    // front serves and the Alt key it samples would not be those in the delegate's platform.
    FileManagerFrontTest() {
        sim.fileSystem->addDirectory("/home/u/docs");
        sim.fileSystem->writeFile("/home/u/docs/a.txt", "a");
        sim.fileSystem->writeFile("/home/u/docs/b.txt", "b");
        Platform platform = sim.platform();
        platform.finderController = controller;
        platform.eventFlags = eventFlags;
        front = std::make_unique<FileManagerFront>(std::make_shared<FinderSyncDelegate>(platform),
                                                   controller, eventFlags);
    }

    void setHostRunning() {
        sim.workspace->setRunningCount(std::string(FinderMenuKit::FinderMenuContract::hostBundleID),
                                       1);
    }
    // A key the link has read, so that clicks to be sent are sent.
    void giveTheLinkAKey() {
        // The directory and the file name are joined with nothing between them, so one of the two
        // has to bring the slash.
        const std::string shared = FinderMenuKit::FinderMenuContract::extensionSharedDirectory(
            Sim::SimPlatform::defaultHome);
        sim.fileSystem->writeFile(
            shared + std::string(FinderMenuKit::FinderMenuContract::keyFileName),
            std::string(32, 'k'));
        // The key file has to be written by now, as this reload is what makes the link take the
        // key up.
        front->delegate()->link()->reloadSharedFiles(front->delegate()->store());
    }
    void replaceConfig(FinderMenuConfig config) {
        // The store is a local object, yet NoMenuLeavesTheLastRegistryInForce relies on a replace
        // made through it being seen by the delegate's next menu.
        FinderConfigStore shared = front->delegate()->store();
        shared.replace(std::move(config));
    }

    // The target is /home/u/docs whatever the paths are, even for a selection that reaches into
    // /home/u/other. No window is set; a test that needs one assigns it afterwards.
    static FrontRequest items(std::vector<std::string> paths) {
        FrontRequest request;
        request.kind = itemsMenuKind;
        for (const auto& path : paths)
            request.selection.push_back(FileURL::fromPath(path, false));
        request.target = FileURL::fromPath("/home/u/docs", true);
        return request;
    }
    static FrontRequest background() {
        FrontRequest request;
        request.kind = containerMenuKind;
        request.target = FileURL::fromPath("/home/u/docs", true);
        return request;
    }

    // Searches the menu's own registry by title key. ADD_FAILURE marks the test failed but does
    // not end it, and an ASSERT cannot be used in a function that returns a value, so the caller
    // goes on with tag 0.
    static std::int64_t tagOf(const ServedMenu& menu, const std::string& titleKey) {
        for (const auto& [tag, spec] : menu.rendered.built.items) {
            if (spec.title.key() == titleKey)
                return tag;
        }
        ADD_FAILURE() << "no entry " << titleKey;
        return 0;
    }
    // Returns the first string found on the pasteboard, or "" when there is none, so a copy that
    // did not happen shows up as a failed comparison with the expected path.
    std::string pastedText() const {
        for (const auto& item : sim.pasteboard->items()) {
            for (const auto& [type, text] : item.contents) {
                if (type == PasteboardType::string)
                    return text;
            }
        }
        return "";
    }

    Sim::SimPlatform sim;
    bool altHeld = false;
    std::shared_ptr<RequestFinderController> controller =
        std::make_shared<RequestFinderController>();
    // The lambda reads altHeld anew at each sampling, and the front samples at the start of
    // menu(). A test therefore sets the key before it asks for a menu; a change after that does
    // not reach the menu already built.
    std::shared_ptr<SampledEventFlags> eventFlags =
        std::make_shared<SampledEventFlags>([this] { return altHeld; });
    // Filled in the constructor body, after sim has its files. Declared last, it is destroyed
    // first, while the objects it was built over still exist.
    std::unique_ptr<FileManagerFront> front;
};

TEST_F(FileManagerFrontTest, AClickActsOnItsOwnMenuAfterTheFileManagerBuiltTheOtherOne) {
    // Nautilus asks for the items menu and then for the background menu on one selection
    // change; the user then picks from the items menu.
    const auto itemsMenu = front->menu(items({"/home/u/docs/a.txt", "/home/u/docs/b.txt"}));
    ASSERT_TRUE(itemsMenu);
    const auto backgroundMenu = front->menu(background());
    ASSERT_TRUE(backgroundMenu);

    // The background menu was built last, so a click looked up in the delegate's latest registry
    // would search the wrong menu.
    front->click(*itemsMenu, tagOf(*itemsMenu, "拷贝路径"));
    EXPECT_EQ(pastedText(), "/home/u/docs/a.txt\n/home/u/docs/b.txt");
    // click() serves the items request to the controller again but does not call renderMenu, so
    // the delegate's snapshot is still that of the background menu.
    EXPECT_EQ(front->delegate()->builtMenuSnapshot().items, backgroundMenu->rendered.built.items)
        << "the click rendered no menu again";
}

TEST_F(FileManagerFrontTest, AnOlderFileMenuCopiesItsOwnFileAfterANewerOneWasBuilt) {
    // Two windows: the menu of a.txt in one, then the menu of b.txt in the other, then the user
    // goes back to the first.
    const auto first = front->menu(items({"/home/u/docs/a.txt"}));
    const auto second = front->menu(items({"/home/u/docs/b.txt"}));
    // The result is dropped on purpose: after this neither first nor second is the menu built
    // last, so both clicks have to go by their own registry.
    front->menu(background());
    ASSERT_TRUE(first && second);
    // The cases hold references, which first and second keep valid. The first menu comes round
    // again at the end to show that a click on the second leaves nothing behind that changes what
    // the first one copies.
    const struct {
        const ServedMenu& menu;
        const char* copied;
    } cases[] = {{*first, "/home/u/docs/a.txt"},
                 {*second, "/home/u/docs/b.txt"},
                 {*first, "/home/u/docs/a.txt"}};
    for (const auto& c : cases) {
        front->click(c.menu, tagOf(c.menu, "拷贝路径"));
        EXPECT_EQ(pastedText(), c.copied);
    }
}

TEST_F(FileManagerFrontTest, EveryEntryOfEitherMenuReachesTheItemItWasBuiltFor) {
    setHostRunning();
    const auto itemsMenu = front->menu(items({"/home/u/docs/a.txt"}));
    const auto backgroundMenu = front->menu(background());
    ASSERT_TRUE(itemsMenu && backgroundMenu);
    // The items menu is walked again after the background menu, so that its tags are also tried
    // once the other menu's clicks have been through the same delegate.
    for (const auto* menu : {itemsMenu.get(), backgroundMenu.get(), itemsMenu.get()}) {
        for (const auto& [tag, spec] : menu->rendered.built.items) {
            // Cleared before each click, so the one record expected below belongs to this tag and
            // not to an earlier one.
            sim.logger->clear();
            front->click(*menu, tag);
            // The log is searched by its unexpanded format, which has to match the logged one
            // character for character. The title is then looked for in the expanded message, which
            // is how a tag that reached another item is noticed.
            const auto clicks = sim.logger->withFormat("点击菜单项 %{public}s：选中 %ld 项");
            ASSERT_EQ(clicks.size(), 1u) << "tag " << tag;
            EXPECT_NE(clicks[0].message.find(spec.title.key()), std::string::npos)
                << clicks[0].message;
        }
    }
}

TEST_F(FileManagerFrontTest, AClickRunsTheEntryTheUserSawAfterTheConfigurationChanged) {
    const auto itemsMenu = front->menu(items({"/home/u/docs/a.txt"}));
    front->menu(background());
    // The tag is taken while copying paths is still on, as a user's open menu would hold it. The
    // click below has to follow the command in itemsMenu, not what the new configuration would put
    // under the same number.
    const std::int64_t copyPathTag = tagOf(*itemsMenu, "拷贝路径");

    // The host switches copying paths off: a menu built now would copy file names under the tag.
    FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    config.setEnabled(false, FinderMenuKit::FinderActionID::copyPath);
    replaceConfig(config);

    front->click(*itemsMenu, copyPathTag);
    EXPECT_EQ(pastedText(), "/home/u/docs/a.txt");
}

TEST_F(FileManagerFrontTest, TheAltKeyOfTheRequestHoldsForItsClick) {
    setHostRunning();
    FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    // With this list emptied, no action is missing from the menu for being on it, so the entry
    // that skips confirmation can be found below.
    config.disabledActions.clear();
    replaceConfig(config);

    altHeld = true;
    const auto itemsMenu = front->menu(items({"/home/u/docs/a.txt"}));
    // The key is let go before the background menu is built, so the latest sample says it is up. A
    // click that asked for the key again would send the request without skipConfirmation.
    altHeld = false;
    front->menu(background());

    // Zero stands for not found, so this relies on no real entry having tag 0. Should several
    // entries skip confirmation, the last one visited is kept.
    std::int64_t deleteTag = 0;
    for (const auto& [tag, spec] : itemsMenu->rendered.built.items) {
        if (spec.skipConfirmation)
            deleteTag = tag;
    }
    ASSERT_NE(deleteTag, 0) << "no entry planned to skip confirmation";
    giveTheLinkAKey();
    front->click(*itemsMenu, deleteTag);
    // A click only queues its request. Nothing is posted until the main queue runs, so the posted
    // list has to be read after this.
    sim.mainQueue->runUntilIdle();
    const auto sent =
        sim.distributedCenter->posted(FinderMenuKit::FinderMenuContract::requestNotificationName);
    ASSERT_EQ(sent.size(), 1u);
    const auto request = FinderMenuKit::FinderMessageCodec::decode(sent[0]);
    ASSERT_TRUE(request && request->payload);
    EXPECT_TRUE(request->payload->skipConfirmation);
}

// A window that records what the front asks of it.
struct RecordingWindow final : FileManagerWindow {
    // Two answers with similar names: showsHidden is whether turning the setting on succeeds,
    // shownAlready is whether the window shows hidden items before any click. The first decides
    // who handles a click, the second whether the entry is offered.
    bool showsHidden = true;
    bool shownAlready = false;
    int showHiddenCalls = 0;
    // One element per call, so its size tells how often the front asked and each element which
    // paths it passed.
    std::vector<std::vector<std::string>> watched;
    bool showHiddenItems() override {
        ++showHiddenCalls;
        return showsHidden;
    }
    bool showsHiddenItems() override { return shownAlready; }
    void reloadWhenHiddenListsChange(const std::vector<std::string>& items) override {
        watched.push_back(items);
    }
    std::string name;
    std::string parentWindow() override { return name; }
};

// Entries whose command is not a Send give a null pointer and are passed over. It searches the
// registry, not the entries shown, so it can also find an item that was left out of the entries.
std::int64_t tagSending(const ServedMenu& menu, FinderMenuKit::FinderClickPayload::Action action) {
    for (const auto& [tag, spec] : menu.rendered.built.items) {
        const auto* send = std::get_if<FinderMenuKit::FinderMenuItemSpec::Send>(&spec.command);
        if (send && send->action == action)
            return tag;
    }
    ADD_FAILURE() << "no entry sends " << rawValue(action);
    return 0;
}

TEST_F(FileManagerFrontTest, ShowHiddenItemsIsTheWindowsOwnSettingAndTheHostsOnlyWhenThatFails) {
    using Action = FinderMenuKit::FinderClickPayload::Action;
    struct Case {
        bool windowShowsThem;
        std::size_t requestsSent;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.windowShowsThem);
        setHostRunning();
        giveTheLinkAKey();
        // The simulated platform serves both cases and its posted list keeps growing, so requests
        // are counted as a difference from here.
        const std::size_t before =
            sim.distributedCenter
                ->posted(FinderMenuKit::FinderMenuContract::requestNotificationName)
                .size();
        sim.fileSystem->writeFile("/home/u/docs/secret.txt", "s", true);
        auto window = std::make_shared<RecordingWindow>();
        window->showsHidden = c.windowShowsThem;
        FrontRequest request = background();
        request.window = window;
        const auto menu = front->menu(request);
        ASSERT_TRUE(menu);
        front->click(*menu, tagSending(*menu, Action::showHiddenItems));
        sim.mainQueue->runUntilIdle();
        EXPECT_EQ(window->showHiddenCalls, 1);
        const auto sent = sim.distributedCenter->posted(
            FinderMenuKit::FinderMenuContract::requestNotificationName);
        // The window is asked once in either case. When it answers true, click() returns before it
        // reaches the delegate and 0 requests go out; when it answers false, the click carries on
        // to the host and 1 goes out.
        ASSERT_EQ(sent.size() - before, c.requestsSent);
        if (c.requestsSent > 0) {
            const auto message = FinderMenuKit::FinderMessageCodec::decode(sent.back());
            ASSERT_TRUE(message && message->payload);
            EXPECT_EQ(message->payload->action, Action::showHiddenItems);
        }
    }
}

// Goes by the entries and not by the registry, because leaving Show Hidden Items out erases only
// the entry; its item stays in the registry. Only the top level is searched, and entries without a
// tag, such as submenu parents, do not count.
bool offersEntrySending(const ServedMenu& menu, FinderMenuKit::FinderClickPayload::Action action) {
    return std::any_of(menu.entries.begin(), menu.entries.end(), [&](const FrontMenuEntry& entry) {
        if (!entry.tag)
            return false;
        const auto found = menu.rendered.built.items.find(*entry.tag);
        const auto* send =
            found == menu.rendered.built.items.end()
                ? nullptr
                : std::get_if<FinderMenuKit::FinderMenuItemSpec::Send>(&found->second.command);
        return send && send->action == action;
    });
}

TEST_F(FileManagerFrontTest, ShowHiddenItemsIsLeftOutWhereTheWindowShowsThemAlready) {
    using Action = FinderMenuKit::FinderClickPayload::Action;
    setHostRunning();
    giveTheLinkAKey();
    sim.fileSystem->writeFile("/home/u/docs/secret.txt", "s", true);
    std::vector<std::size_t> entryCounts;
    for (const bool shownAlready : {false, true}) {
        SCOPED_TRACE(shownAlready);
        auto window = std::make_shared<RecordingWindow>();
        window->shownAlready = shownAlready;
        FrontRequest request = background();
        request.window = window;
        const auto menu = front->menu(request);
        ASSERT_TRUE(menu);
        EXPECT_EQ(offersEntrySending(*menu, Action::showHiddenItems), !shownAlready);
        // The window that does not show hidden items comes first and the one that does second. The
        // first count has to be greater by exactly one, the entry left out.
        entryCounts.push_back(menu->entries.size());
    }
    // Nothing else of the menu goes with it.
    EXPECT_EQ(entryCounts.front(), entryCounts.back() + 1);
}

TEST_F(FileManagerFrontTest, HideAndUnhideHaveTheWindowWatchTheirItemsBeforeTheyGoOut) {
    using Action = FinderMenuKit::FinderClickPayload::Action;
    setHostRunning();
    giveTheLinkAKey();
    sim.fileSystem->addDirectory("/home/u/other");
    sim.fileSystem->writeFile("/home/u/other/c.txt", "c");
    sim.fileSystem->writeFile("/home/u/docs/secret.txt", "s", true);
    struct Case {
        std::vector<std::string> selection;
        Action action;
    };
    // The first selection spans two folders and returns to the first one, so it also shows that
    // the window gets the whole selection in its own order, not grouped by folder.
    const Case cases[] = {
        {{"/home/u/docs/a.txt", "/home/u/other/c.txt", "/home/u/docs/b.txt"}, Action::setHidden},
        {{"/home/u/docs/secret.txt"}, Action::unhide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.action));
        const auto sent = [this] {
            return sim.distributedCenter
                ->posted(FinderMenuKit::FinderMenuContract::requestNotificationName)
                .size();
        };
        const std::size_t before = sent();
        auto window = std::make_shared<RecordingWindow>();
        FrontRequest request = items(c.selection);
        request.window = window;
        const auto menu = front->menu(request);
        ASSERT_TRUE(menu);
        front->click(*menu, tagSending(*menu, c.action));
        // Checked before the queue runs: the window has its list already while the count of posted
        // requests has not moved. This pair of checks is what proves the order; after runUntilIdle
        // it could no longer be told.
        ASSERT_EQ(window->watched.size(), 1u);
        EXPECT_EQ(window->watched[0], c.selection);
        EXPECT_EQ(sent(), before);
        sim.mainQueue->runUntilIdle();
        EXPECT_EQ(sent(), before + 1);
        // Having a window is not enough for it to be asked to show hidden items; click() does so
        // only for that action.
        EXPECT_EQ(window->showHiddenCalls, 0);
    }
}

// The window goes beside the signed request, whose text is what it would be without one.
TEST_F(FileManagerFrontTest, AClickNamesTheWindowItsMenuWasShownIn) {
    using Action = FinderMenuKit::FinderClickPayload::Action;
    setHostRunning();
    giveTheLinkAKey();
    const auto requestName = FinderMenuKit::FinderMenuContract::requestNotificationName;
    struct Case {
        bool hasWindow;
        std::string name;
    };
    // A window with an empty name and no window at all have to look the same to the host: in both
    // cases click() passes on an empty text.
    for (const Case& c : {Case{true, "x11:3a00007"}, Case{true, ""}, Case{false, ""}}) {
        SCOPED_TRACE(c.name);
        FrontRequest request = items({"/home/u/docs/a.txt"});
        if (c.hasWindow) {
            auto window = std::make_shared<RecordingWindow>();
            window->name = c.name;
            request.window = window;
        }
        const auto menu = front->menu(request);
        ASSERT_TRUE(menu);
        front->click(*menu, tagSending(*menu, Action::setHidden));
        sim.mainQueue->runUntilIdle();
        const auto windows = sim.distributedCenter->parentWindows(requestName);
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows.back(), c.name);
        // The same action and paths are expected in all three cases, so the window's name does not
        // alter the decoded payload.
        const auto message = FinderMenuKit::FinderMessageCodec::decode(
            sim.distributedCenter->posted(requestName).back());
        ASSERT_TRUE(message && message->payload);
        EXPECT_EQ(message->payload->action, Action::setHidden);
        EXPECT_EQ(message->payload->selectedPaths, std::vector<std::string>{"/home/u/docs/a.txt"});
    }
}

TEST_F(FileManagerFrontTest, NoMenuLeavesTheLastRegistryInForce) {
    const auto itemsMenu = front->menu(items({"/home/u/docs/a.txt"}));
    FinderMenuConfig disabled = FinderMenuConfig::defaultConfiguration();
    disabled.isEnabled = false;
    replaceConfig(disabled);
    // By the time menu() returns null it has sampled the key and served the background request to
    // the controller. Only the registry built last is expected to stay as it was.
    EXPECT_FALSE(front->menu(background()));
    EXPECT_EQ(front->delegate()->builtMenuSnapshot().items, itemsMenu->rendered.built.items);
}

}  // namespace
}  // namespace KorvaneFinderSync
