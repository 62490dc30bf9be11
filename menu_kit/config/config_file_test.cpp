// SPDX-License-Identifier: MIT
#include "menu_kit/config/config_file.h"

#include <gtest/gtest.h>

#include <functional>

namespace FinderMenuKit {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// Lower case on purpose: ids are written in upper case, so a comparison with uuidString() has to
// go through UUID::parse first.
constexpr const char* kID = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A refusal is recorded as a non-fatal failure with its reason and the text, and an empty
// configuration is returned so that the caller can go on. Expectations that fail after that may
// only be a consequence of the refusal. Exceptions other than ReadError pass through.
FinderMenuConfig readOrFail(std::string_view text) {
    try {
        return ConfigFile::read(text);
    } catch (const ConfigFile::ReadError& error) {
        ADD_FAILURE() << "refused: " << error.what() << "\n" << text;
        return {};
    }
}

// Compares order, enabled state and extension with allBuiltins, but neither ids nor names. The
// size is checked first because the loop uses one index for both lists.
bool areBuiltinDefaults(const std::vector<NewFileType>& types) {
    if (types.size() != allBuiltins.size())
        return false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].builtin != allBuiltins[i] || !types[i].isEnabled ||
            types[i].fileExtension != fileExtension(allBuiltins[i]))
            return false;
    }
    return true;
}

// One row of the table below: the document is read once, and check receives the resulting
// configuration.
struct ReadCase {
    const char* name;
    std::string document;
    std::function<void(const FinderMenuConfig&)> check;
};

// A missing, null or mistyped key takes its fallback, while an empty list that is present stays
// empty. Lists are all or nothing: one unreadable element discards its readable neighbours too,
// and newFileTypes then returns to the built-in types where the other lists become empty.
TEST(ConfigFileRead, FieldsFallBackOneByOne) {
    const ReadCase cases[] = {
        {"empty object", "{}",
         [](const FinderMenuConfig& c) {
             EXPECT_TRUE(c.isEnabled);
             EXPECT_TRUE(c.disabledActions.empty()) << "not the three of the defaults";
             EXPECT_TRUE(c.apps.empty());
             EXPECT_TRUE(areBuiltinDefaults(c.newFileTypes));
             EXPECT_TRUE(c.directories.empty());
         }},
        {"newFileTypes empty", R"({"newFileTypes": []})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.newFileTypes.empty()); }},
        {"newFileTypes null", R"({"newFileTypes": null})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(areBuiltinDefaults(c.newFileTypes)); }},
        {"newFileTypes with a non-object element", R"({"newFileTypes": [{"name": "a"}, 3]})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(areBuiltinDefaults(c.newFileTypes)); }},
        {"isEnabled 0", R"({"isEnabled": 0})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.isEnabled); }},
        {"isEnabled 1", R"({"isEnabled": 1})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.isEnabled); }},
        {"isEnabled string", R"({"isEnabled": "false"})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.isEnabled); }},
        {"isEnabled false", R"({"isEnabled": false})",
         [](const FinderMenuConfig& c) { EXPECT_FALSE(c.isEnabled); }},
        {"disabledActions verbatim with duplicates and unknown spellings",
         R"({"disabledActions": ["openWith", "OpenWith", "openWith", " x "]})",
         [](const FinderMenuConfig& c) {
             // Unknown spellings, duplicates and surrounding spaces are kept, so entries cannot be
             // assumed to name a FinderActionID.
             EXPECT_EQ(c.disabledActions, (Strings{"openWith", "OpenWith", "openWith", " x "}));
         }},
        {"disabledActions with a number", R"({"disabledActions": ["openWith", 7]})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.disabledActions.empty()); }},
        {"disabledActions not an array", R"({"disabledActions": "openWith"})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.disabledActions.empty()); }},
        {"one app of three without a path empties the list",
         R"({"apps": [
               {"name": "A", "bundleID": "a", "path": "/a"},
               {"name": "B", "bundleID": "b"},
               {"name": "C", "bundleID": "c", "path": "/c"}],
             "isEnabled": false})",
         [](const FinderMenuConfig& c) {
             EXPECT_TRUE(c.apps.empty());
             EXPECT_FALSE(c.isEnabled) << "the other keys are still read";
         }},
        {"app required keys null or of another type",
         R"({"apps": [{"name": "A", "bundleID": null, "path": "/a"}]})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.apps.empty()); }},
        {"app name a number", R"({"apps": [{"name": 1, "bundleID": "a", "path": "/a"}]})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.apps.empty()); }},
        {"one directory without a name empties the list",
         R"({"directories": [{"name": "D", "path": "/d"}, {"path": "/e"}]})",
         [](const FinderMenuConfig& c) { EXPECT_TRUE(c.directories.empty()); }},
        {"unknown keys at every level are ignored",
         R"({"future": {"x": [1, 2]}, "apps": [{"name": "A", "bundleID": "a", "path": "/a",
              "colour": "red"}], "directories": [{"name": "D", "path": "/d", "pinned": true}]})",
         [](const FinderMenuConfig& c) {
             // Had an unknown key made its element unreadable, the whole list would be empty, so a
             // size of 1 shows that the key was passed over.
             EXPECT_EQ(c.apps.size(), 1u);
             EXPECT_EQ(c.directories.size(), 1u);
         }},
    };
    for (const ReadCase& c : cases) {
        // The expectations sit in lambdas shared by one loop, so without the trace a failure would
        // not tell which row it belongs to.
        SCOPED_TRACE(c.name);
        c.check(readOrFail(c.document));
    }
}

TEST(ConfigFileRead, ExternalAppFallbacks) {
    // Just the three required keys, so every other field shows its fallback. The flags differ:
    // passesDirectory and opensNewInstance fall back to false, showsInMenu and showsOnToolbar to
    // true.
    const auto minimal = ConfigFile::externalAppFromJSON(
        json::parse(R"({"name": "Zed", "bundleID": "dev.zed.Zed", "path": "/z"})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->arguments, Strings{"{file}"});
    EXPECT_TRUE(minimal->environment.empty());
    EXPECT_FALSE(minimal->passesDirectory);
    EXPECT_FALSE(minimal->opensNewInstance);
    EXPECT_TRUE(minimal->showsInMenu);
    EXPECT_TRUE(minimal->showsOnToolbar);

    // None of these optional keys can be read, yet the app survives because name, bundleID and
    // path are fine. Numbers and strings are not converted to booleans, so showsInMenu stays true
    // despite the 0.
    const auto mistyped = ConfigFile::externalAppFromJSON(json::parse(R"({
        "id": "not-a-uuid", "name": "Zed", "bundleID": "b", "path": "/z",
        "arguments": ["-n", 1], "environment": {"A": "1", "B": 2},
        "passesDirectory": 1, "opensNewInstance": "yes", "showsInMenu": 0, "showsOnToolbar": null
    })"));
    ASSERT_TRUE(mistyped);
    // The readable "-n" is dropped along with the 1 beside it; a partly readable list falls back
    // as a whole. The same goes for the environment, where "A" is lost because of "B".
    EXPECT_EQ(mistyped->arguments, Strings{"{file}"});
    EXPECT_TRUE(mistyped->environment.empty());
    EXPECT_FALSE(mistyped->passesDirectory);
    EXPECT_FALSE(mistyped->opensNewInstance);
    EXPECT_TRUE(mistyped->showsInMenu);
    EXPECT_TRUE(mistyped->showsOnToolbar);

    // A required key has to be present and a string, but the string may be empty.
    const auto empty = ConfigFile::externalAppFromJSON(
        json::parse(R"({"name": "", "bundleID": "", "path": "", "arguments": []})"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->arguments.empty()) << "an empty list is a list, not a missing one";

    for (const char* text : {"[]", "\"Zed\"", "null", R"({"bundleID": "b", "path": "/z"})"}) {
        EXPECT_EQ(ConfigFile::externalAppFromJSON(json::parse(text)), std::nullopt) << text;
    }
}

// The fallback of fileExtension depends on builtin, so builtin has to be known before the
// extension is settled. Unlike an app or a directory, a new file type has no required key, and
// even an empty object gives a value.
TEST(ConfigFileRead, NewFileTypeFallbacksFollowTheBuiltinJustRead) {
    struct Case {
        const char* document;
        std::optional<NewFileType::Builtin> builtin;
        std::string fileExtension;
    };
    // "word" without an extension gives "docx", and "excel" with the unreadable extension 5 gives
    // "xlsx", but a readable "xlsm" wins over the built-in one. "pdf" and "Word" match no raw
    // value, so builtin stays empty and the extension falls back to an empty string.
    const Case cases[] = {
        {R"({"builtin": "word"})", NewFileType::Builtin::word, "docx"},
        {R"({"builtin": "pdf"})", std::nullopt, ""},
        {R"({"builtin": "Word"})", std::nullopt, ""},
        {R"({"builtin": 3})", std::nullopt, ""},
        {R"({"builtin": "excel", "fileExtension": "xlsm"})", NewFileType::Builtin::excel, "xlsm"},
        {R"({"builtin": "excel", "fileExtension": 5})", NewFileType::Builtin::excel, "xlsx"},
        {R"({"fileExtension": "rtf"})", std::nullopt, "rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const auto type = ConfigFile::newFileTypeFromJSON(json::parse(c.document));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->builtin, c.builtin);
        EXPECT_EQ(type->fileExtension, c.fileExtension);
        EXPECT_EQ(type->name, "");
        EXPECT_EQ(type->baseName, "");
        EXPECT_EQ(type->templatePath, std::nullopt);
        EXPECT_TRUE(type->isEnabled);
    }
    // The string "false" is not the boolean false, so isEnabled keeps its fallback of true.
    const auto mistyped = ConfigFile::newFileTypeFromJSON(
        json::parse(R"({"name": 1, "templatePath": false, "baseName": [], "isEnabled": "false"})"));
    ASSERT_TRUE(mistyped);
    EXPECT_EQ(mistyped->name, "");
    EXPECT_EQ(mistyped->templatePath, std::nullopt);
    EXPECT_TRUE(mistyped->isEnabled);
    EXPECT_EQ(ConfigFile::newFileTypeFromJSON(json::parse("[]")), std::nullopt);
}

TEST(ConfigFileRead, CommonDirectoryFallbacks) {
    const auto directory =
        ConfigFile::commonDirectoryFromJSON(json::parse(R"({"name": "D", "path": "/d"})"));
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->symbol, "folder");
    // A directory needs both name and path. A path of the wrong type counts the same as a missing
    // one.
    EXPECT_EQ(ConfigFile::commonDirectoryFromJSON(json::parse(R"({"path": "/d"})")), std::nullopt);
    EXPECT_EQ(ConfigFile::commonDirectoryFromJSON(json::parse(R"({"name": "D", "path": 1})")),
              std::nullopt);
}

TEST(ConfigFileRead, IdsAreKeptInEitherCaseAndGeneratedAnewWhenMissingOrMalformed) {
    const std::string upper = UUID::parse(kID)->uuidString();
    // Both spellings must give the same id, since uuidString() has a single, upper-case form.
    for (const std::string& text : {std::string(kID), upper}) {
        const auto directory =
            ConfigFile::commonDirectoryFromJSON(json{{"id", text}, {"name", "D"}, {"path", "/d"}});
        ASSERT_TRUE(directory);
        EXPECT_EQ(directory->id.uuidString(), upper);
    }
    // The directory has no id, and the id of the file type is one digit short, with 11 instead of
    // 12 in its last group. Both are replaced instead of rejecting the element.
    const std::string document = R"({"directories": [{"name": "D", "path": "/d"}],
        "newFileTypes": [{"id": "0f8fad5b-d9cb-469f-a165-70867728950"}]})";
    const FinderMenuConfig first = readOrFail(document);
    const FinderMenuConfig second = readOrFail(document);
    // Generated ids are new on each read, so a document without ids never reads back equal to
    // itself. Anything that refers to an element by id needs the configuration written out first.
    EXPECT_NE(first.directories.at(0).id, second.directories.at(0).id);
    EXPECT_NE(first.newFileTypes.at(0).id, second.newFileTypes.at(0).id);
}

TEST(ConfigFileRead, EnumerationsReadExactlyTheirRawValueStrings) {
    EXPECT_EQ(ConfigFile::actionIDFromJSON(json("copyPath")), FinderActionID::copyPath);
    EXPECT_EQ(ConfigFile::actionIDFromJSON(json("copypath")), std::nullopt);
    EXPECT_EQ(ConfigFile::actionIDFromJSON(json(0)), std::nullopt);
    EXPECT_EQ(ConfigFile::builtinFromJSON(json("markdown")), NewFileType::Builtin::markdown);
    // An array that holds a valid raw value is not unwrapped.
    EXPECT_EQ(ConfigFile::builtinFromJSON(json::array({"markdown"})), std::nullopt);
    EXPECT_EQ(ConfigFile::toJSON(FinderActionID::directDelete), ordered_json("directDelete"));
    EXPECT_EQ(ConfigFile::toJSON(NewFileType::Builtin::excel), ordered_json("excel"));
}

TEST(ConfigFileRead, DocumentsThatFailAsAWholeAreRefusedWithAReason) {
    // Each text is either not valid JSON or valid JSON whose top level is not an object. Comments,
    // single quotes and trailing commas are not tolerated.
    for (const char* text : {"", "   ", "[]", "null", "\"{}\"", "42", "{", "{}{}", "{} x",
                             "{'isEnabled': true}", "{\"isEnabled\": true,}", "// c\n{}"}) {
        SCOPED_TRACE(text);
        try {
            ConfigFile::read(text);
            ADD_FAILURE() << "read";
        } catch (const ConfigFile::ReadError& error) {
            // A loose lower bound: the reason must be more than a stub, but its wording is left
            // open.
            EXPECT_GT(std::string_view(error.what()).size(), 10u);
        }
        // The same document must give no value here instead of an exception.
        EXPECT_EQ(ConfigFile::tryRead(text), std::nullopt);
    }
    // Layout is the writer's business: escaped slashes, a byte order mark, any spacing.
    const FinderMenuConfig config = readOrFail(
        "\xEF\xBB\xBF{ \"directories\" :[ {\"path\":\"\\/srv\\/x\",\"name\":\"x\"} ] }\n");
    EXPECT_EQ(config.directories.at(0).path, "/srv/x");
}

// Holds the values most easily lost on the way through JSON: quotes, control characters, text
// beyond ASCII, empty strings and duplicates. The ids are random, so two calls never compare
// equal; keep one result and compare against that.
FinderMenuConfig fullConfiguration() {
    FinderMenuConfig config;
    config.isEnabled = false;
    config.disabledActions = {"newFile", "Unknown", "newFile"};
    // Between them the two apps give each of the four flags both values, so a flag that was not
    // written or was mixed up with another cannot hide behind its fallback. The second app has
    // empty arguments, which must not come back as "{file}".
    config.apps = {
        ExternalApp{UUID::random(),
                    "终端 \"quoted\"",
                    "com.apple.Terminal",
                    "/System/Applications/Utilities/Terminal.app",
                    {"{dir}", "--tab", ""},
                    {{"PATH", "/usr/bin:/bin"}, {"EMPTY", ""}},
                    true,
                    true,
                    false,
                    true},
        ExternalApp{UUID::random(), "Zed", "dev.zed.Zed", "/z", {}, {}, false, false, true, false},
    };
    NewFileType custom;
    custom.id = UUID::random();
    custom.name = "Notiz\tmit\nUmbruch";
    custom.fileExtension = "note";
    custom.templatePath = "/templates/n.note";
    custom.baseName = "Unbenannt";
    custom.isEnabled = false;
    // The first type has a builtin and no template path, the custom one a template path and no
    // builtin. The key order test relies on this to see each optional key left out once.
    config.newFileTypes = {NewFileType::make(NewFileType::Builtin::markdown), custom};
    config.directories = {CommonDirectory{UUID::random(), "", "/", "square.grid.2x2"}};
    return config;
}

TEST(ConfigFileWrite, EveryConfigurationSurvivesWritingAndReadingBack) {
    for (const FinderMenuConfig& config :
         {fullConfiguration(), FinderMenuConfig::defaultConfiguration(), FinderMenuConfig{}}) {
        const std::string text = ConfigFile::write(config);
        // Equality covers the ids as well. An id that was not written would be generated anew on
        // reading and make the comparison fail.
        EXPECT_EQ(readOrFail(text), config) << text;
    }
}

// Takes ordered_json because it keeps the keys in document order; plain json sorts them, and the
// order checks would then prove nothing.
std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

bool holdsNull(const ordered_json& value) {
    if (value.is_null())
        return true;
    // Only arrays and objects are entered. Iterating over a scalar in this library yields the
    // scalar itself, so without this test the recursion would not end.
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (holdsNull(element))
                return true;
        }
    }
    return false;
}

TEST(ConfigFileWrite, KeysInTableOrderOptionalKeysLeftOutNeverNull) {
    // Parses the text from write() instead of calling toJSON, so the order is checked in what
    // actually reaches the file.
    const ordered_json written = ordered_json::parse(ConfigFile::write(fullConfiguration()));
    EXPECT_FALSE(holdsNull(written));
    EXPECT_EQ(keysOf(written),
              (Strings{"isEnabled", "disabledActions", "apps", "newFileTypes", "directories"}));
    EXPECT_EQ(keysOf(written["apps"][0]),
              (Strings{"id", "name", "bundleID", "path", "arguments", "environment",
                       "passesDirectory", "opensNewInstance", "showsInMenu", "showsOnToolbar"}));
    EXPECT_EQ(keysOf(written["newFileTypes"][0]),
              (Strings{"id", "builtin", "name", "fileExtension", "baseName", "isEnabled"}));
    EXPECT_EQ(keysOf(written["newFileTypes"][1]),
              (Strings{"id", "name", "fileExtension", "templatePath", "baseName", "isEnabled"}));
    EXPECT_EQ(keysOf(written["directories"][0]), (Strings{"id", "name", "path", "symbol"}));

    // The second app has empty containers and flags set to false, and all of them must still be
    // written. Left out, an empty argument list would read back as its fallback, "{file}".
    const ordered_json& app = written["apps"][1];
    EXPECT_EQ(app["arguments"], ordered_json::array());
    EXPECT_EQ(app["environment"], ordered_json::object());
    EXPECT_EQ(app["passesDirectory"], false);
    // The conversion throws if the id was not written as a string. Parsing and formatting it again
    // gives the upper-case form, so equality shows that it was upper case already.
    const std::string id = app["id"];
    EXPECT_EQ(id, UUID::parse(id)->uuidString()) << "ids are written in upper case";
}

TEST(ConfigFileWrite, TextThatIsNotUTF8IsAnErrorNotMangledOutput) {
    FinderMenuConfig config;
    // The byte FF occurs nowhere in valid UTF-8. The JSON library has its own exception type for
    // this, but callers are promised a WriteError.
    config.disabledActions = {"open\xFFWith"};
    EXPECT_THROW(ConfigFile::write(config), ConfigFile::WriteError);
}

}  // namespace
}  // namespace FinderMenuKit
