// SPDX-License-Identifier: MIT
#include "menu_kit/config/config_file.h"

#include <utility>

namespace FinderMenuKit::ConfigFile {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// nlohmann's DOM recurses over nesting when values are copied, compared or dumped, so nesting
// is measured before parsing. Brackets inside strings do not count; for text that is not JSON
// the count may be off, but the parser then refuses that text anyway.
std::size_t nestingDepth(std::string_view text, std::size_t limit) {
    // Turns a FinderMenuConfig into JSON text and back. read() checks size, NUL bytes and nesting
    // before the parser runs, then hands the parsed value to configFromJSON(), which calls the
    // readers for the records in its lists. write() goes through the toJSON() overloads, whose
    // ordered objects keep the keys in the order they are set. Optional fields that are missing or
    // of the wrong type take a default; a required one makes its record unreadable, and with it
    // the whole list.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Closing brackets lower depth but not deepest: "[[],[]]" goes 1, 2, 1, 2, 1, 0 and
            // gives 2.
            if (++depth > deepest) {
                deepest = depth;
                // Stops at the first level past the limit, so the result is at most limit + 1:
                // with a limit of 2, "[[[[" gives 3.
                if (deepest > limit)
                    return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the unsigned count below zero, where it would
            // wrap to a huge depth.
            --depth;
        }
    }
    return deepest;
}

// "[json.exception.parse_error.101] parse error at ..." reads better without its tag.
std::string withoutExceptionTag(std::string_view message) {
    if (!message.empty() && message.front() == '[') {
        if (const auto end = message.find("] "); end != std::string_view::npos)
            message.remove_prefix(end + 2);
    }
    return std::string(message);
}

// Finds a value by key, with an explicit null counting as absent. The pointer leads into the
// object, so it is valid only as long as the object is.
const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

// A missing, mistyped or malformed id does not make the record unreadable; it gets a random one.
// Reading the same text twice then gives different ids for that record.
UUID readID(const json& object) {
    if (const json* value = member(object, "id"); value && value->is_string()) {
        if (auto id = UUID::parse(value->get_ref<const std::string&>()))
            return *id;
    }
    return UUID::random();
}

std::optional<std::string> readString(const json& object, const char* key) {
    if (const json* value = member(object, key); value && value->is_string())
        return value->get<std::string>();
    return std::nullopt;
}

// Only a JSON boolean counts: 1 or "true" gives the fallback.
bool readBool(const json& object, const char* key, bool fallback) {
    if (const json* value = member(object, key); value && value->is_boolean())
        return value->get<bool>();
    return fallback;
}

// Tells an unreadable list from an empty one: [] gives an empty vector, while a missing key or a
// single element that is not a string gives nullopt, which lets the caller choose a default.
std::optional<std::vector<std::string>> readStringList(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<std::string> list;
    list.reserve(value->size());
    for (const json& element : *value) {
        if (!element.is_string())
            return std::nullopt;
        list.push_back(element.get<std::string>());
    }
    return list;
}

// All or nothing like the lists: one value that is not a string gives up the whole map.
std::optional<std::map<std::string, std::string>> readStringMap(const json& object,
                                                                const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_object())
        return std::nullopt;
    std::map<std::string, std::string> map;
    for (const auto& [name, element] : value->items()) {
        if (!element.is_string())
            return std::nullopt;
        map.emplace(name, element.get<std::string>());
    }
    return map;
}

// A list is read all or nothing: one element that does not read makes the whole list
// unreadable.
template <class Record, class Reader>
std::optional<std::vector<Record>> readList(const json& object, const char* key, Reader reader) {
    const json* value = member(object, key);
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<Record> list;
    list.reserve(value->size());
    for (const json& element : *value) {
        std::optional<Record> record = reader(element);
        if (!record)
            return std::nullopt;
        list.push_back(std::move(*record));
    }
    return list;
}

}  // namespace

ordered_json toJSON(FinderActionID id) {
    return std::string(rawValue(id));
}

ordered_json toJSON(NewFileType::Builtin builtin) {
    return std::string(rawValue(builtin));
}

ordered_json toJSON(const ExternalApp& app) {
    ordered_json object = ordered_json::object();
    object["id"] = app.id.uuidString();
    object["name"] = app.name;
    object["bundleID"] = app.bundleID;
    object["path"] = app.path;
    // Set before the loop so that an app without arguments is written as []. Without this line the
    // key would be missing and would read back as the default {"{file}"}.
    object["arguments"] = ordered_json::array();
    for (const auto& argument : app.arguments)
        object["arguments"].push_back(argument);
    object["environment"] = ordered_json::object();
    for (const auto& [name, value] : app.environment)
        object["environment"][name] = value;
    object["passesDirectory"] = app.passesDirectory;
    object["opensNewInstance"] = app.opensNewInstance;
    object["showsInMenu"] = app.showsInMenu;
    object["showsOnToolbar"] = app.showsOnToolbar;
    return object;
}

ordered_json toJSON(const NewFileType& type) {
    ordered_json object = ordered_json::object();
    object["id"] = type.id.uuidString();
    // Written only when set, as is templatePath below; the reader takes a missing key as unset.
    if (type.builtin)
        object["builtin"] = toJSON(*type.builtin);
    object["name"] = type.name;
    object["fileExtension"] = type.fileExtension;
    if (type.templatePath)
        object["templatePath"] = *type.templatePath;
    object["baseName"] = type.baseName;
    object["isEnabled"] = type.isEnabled;
    return object;
}

ordered_json toJSON(const CommonDirectory& directory) {
    ordered_json object = ordered_json::object();
    object["id"] = directory.id.uuidString();
    object["name"] = directory.name;
    object["path"] = directory.path;
    object["symbol"] = directory.symbol;
    return object;
}

ordered_json toJSON(const FinderMenuConfig& config) {
    ordered_json object = ordered_json::object();
    object["isEnabled"] = config.isEnabled;
    object["disabledActions"] = ordered_json::array();
    for (const auto& action : config.disabledActions)
        object["disabledActions"].push_back(action);
    object["apps"] = ordered_json::array();
    for (const auto& app : config.apps)
        object["apps"].push_back(toJSON(app));
    object["newFileTypes"] = ordered_json::array();
    for (const auto& type : config.newFileTypes)
        object["newFileTypes"].push_back(toJSON(type));
    object["directories"] = ordered_json::array();
    for (const auto& directory : config.directories)
        object["directories"].push_back(toJSON(directory));
    return object;
}

std::optional<FinderActionID> actionIDFromJSON(const json& value) {
    if (!value.is_string())
        return std::nullopt;
    return actionIDFromRawValue(value.get_ref<const std::string&>());
}

std::optional<NewFileType::Builtin> builtinFromJSON(const json& value) {
    if (!value.is_string())
        return std::nullopt;
    return builtinFromRawValue(value.get_ref<const std::string&>());
}

// Reads one app. The name, the bundle id and the path must be strings, or the record is refused;
// the remaining fields have defaults.
std::optional<ExternalApp> externalAppFromJSON(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    ExternalApp app;
    app.id = readID(value);
    auto name = readString(value, "name");
    if (!name)
        return std::nullopt;
    auto bundleID = readString(value, "bundleID");
    if (!bundleID)
        return std::nullopt;
    auto path = readString(value, "path");
    if (!path)
        return std::nullopt;
    app.name = std::move(*name);
    app.bundleID = std::move(*bundleID);
    app.path = std::move(*path);
    // The default applies to a missing or unreadable list. An empty one is kept, so an app can be
    // stored with no arguments.
    app.arguments = readStringList(value, "arguments").value_or(std::vector<std::string>{"{file}"});
    app.environment =
        readStringMap(value, "environment").value_or(std::map<std::string, std::string>{});
    // The two behaviours are off unless stated, whereas the two places to show the app are on.
    app.passesDirectory = readBool(value, "passesDirectory", false);
    app.opensNewInstance = readBool(value, "opensNewInstance", false);
    app.showsInMenu = readBool(value, "showsInMenu", true);
    app.showsOnToolbar = readBool(value, "showsOnToolbar", true);
    return app;
}

// No field is required here, so even {} gives a type, enabled and with an empty name; only a value
// that is not an object is refused.
std::optional<NewFileType> newFileTypeFromJSON(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    NewFileType type;
    type.id = readID(value);
    // An unknown builtin name leaves the field unset and keeps the record.
    if (const json* builtin = member(value, "builtin"))
        type.builtin = builtinFromJSON(*builtin);
    type.name = readString(value, "name").value_or(std::string());
    // A stated extension wins, even an empty one. Without it the builtin supplies its own, so this
    // has to come after the builtin has been read.
    if (auto extension = readString(value, "fileExtension")) {
        type.fileExtension = std::move(*extension);
    } else if (type.builtin) {
        type.fileExtension = std::string(fileExtension(*type.builtin));
    }
    type.templatePath = readString(value, "templatePath");
    type.baseName = readString(value, "baseName").value_or(std::string());
    type.isEnabled = readBool(value, "isEnabled", true);
    return type;
}

std::optional<CommonDirectory> commonDirectoryFromJSON(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    CommonDirectory directory;
    directory.id = readID(value);
    auto name = readString(value, "name");
    if (!name)
        return std::nullopt;
    auto path = readString(value, "path");
    if (!path)
        return std::nullopt;
    directory.name = std::move(*name);
    directory.path = std::move(*path);
    // The symbol is optional, unlike the name and the path, and falls back to a plain folder.
    directory.symbol = readString(value, "symbol").value_or(std::string("folder"));
    return directory;
}

// Gives nullopt only when the value is not an object; trouble further in ends in defaults. {}
// gives an enabled configuration with the default new-file types and no apps, directories or
// disabled actions.
std::optional<FinderMenuConfig> configFromJSON(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    FinderMenuConfig config;
    config.isEnabled = readBool(value, "isEnabled", true);
    // The names stay plain strings and are not checked against the known actions, so an unknown
    // one survives reading and writing.
    config.disabledActions =
        readStringList(value, "disabledActions").value_or(std::vector<std::string>{});
    // One app without a path, for example, leaves the configuration with no apps at all, since the
    // list is read as a whole.
    config.apps = readList<ExternalApp>(value, "apps", externalAppFromJSON)
                      .value_or(std::vector<ExternalApp>{});
    // An empty list in the document is kept, so a user can have no types; the defaults come in
    // only when the key is missing or the list does not read.
    if (auto types = readList<NewFileType>(value, "newFileTypes", newFileTypeFromJSON)) {
        config.newFileTypes = std::move(*types);
    } else {
        config.newFileTypes = NewFileType::defaults();
    }
    config.directories = readList<CommonDirectory>(value, "directories", commonDirectoryFromJSON)
                             .value_or(std::vector<CommonDirectory>{});
    return config;
}

FinderMenuConfig read(std::string_view documentText) {
    // Comes first so that the scans below run over a bounded text. A document of exactly
    // maxDocumentBytes is accepted.
    if (documentText.size() > maxDocumentBytes) {
        throw ReadError("the document is larger than " + std::to_string(maxDocumentBytes) +
                        " bytes");
    }
    // The parser's lexer takes a NUL byte for the end of the input and would read "{...}\0junk"
    // as the object alone; JSON allows no raw NUL anywhere.
    if (const auto nul = documentText.find('\0'); nul != std::string_view::npos) {
        throw ReadError("the document is not JSON: a NUL byte at offset " + std::to_string(nul));
    }
    // Has to come before the parse, which builds the nested values; exactly maxNestingDepth levels
    // still pass.
    if (nestingDepth(documentText, maxNestingDepth) > maxNestingDepth) {
        throw ReadError("the document nests deeper than " + std::to_string(maxNestingDepth) +
                        " levels");
    }
    json document;
    try {
        document = json::parse(documentText);
    } catch (const json::exception& error) {
        throw ReadError("the document is not JSON: " + withoutExceptionTag(error.what()));
    }
    // Being no object is the one reason for nullopt here, which is why the error can name it.
    std::optional<FinderMenuConfig> config = configFromJSON(document);
    if (!config)
        throw ReadError("the top level of the document is not an object");
    return std::move(*config);
}

// Same as read() for callers that need no reason: the message is dropped and a failure is just
// nullopt.
std::optional<FinderMenuConfig> tryRead(std::string_view documentText) {
    try {
        return read(documentText);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string write(const FinderMenuConfig& config) {
    try {
        // dump() throws on a string that is not valid UTF-8, so such a name or path ends in a
        // WriteError and no text is returned. The 2 is the indent per level.
        return toJSON(config).dump(2);
    } catch (const nlohmann::json::exception& error) {
        throw WriteError("the configuration cannot be written as JSON: " +
                         withoutExceptionTag(error.what()));
    }
}

}  // namespace FinderMenuKit::ConfigFile
