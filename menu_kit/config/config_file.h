// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "menu_kit/config/finder_menu_config.h"

// The JSON form of the configuration. Reading forgives field by field: a missing or unreadable
// field takes its fallback, and only a document that is no JSON object fails as a whole.
namespace FinderMenuKit::ConfigFile {

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by the writers for text that is not valid UTF-8, which JSON cannot carry.
struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Documents beyond these bounds are refused whole, so that a damaged or hostile file can
// neither exhaust memory nor the stack of the process that reads it.
inline constexpr std::size_t maxDocumentBytes = 4 * 1024 * 1024;
inline constexpr std::size_t maxNestingDepth = 512;

// Throws ReadError with the reason when the document fails as a whole.
FinderMenuConfig read(std::string_view documentText);

// Never throws; no value when the document fails as a whole.
std::optional<FinderMenuConfig> tryRead(std::string_view documentText);

// Pretty-printed, keys in table order, never null. Throws WriteError.
std::string write(const FinderMenuConfig& config);

nlohmann::ordered_json toJSON(const FinderMenuConfig& config);
nlohmann::ordered_json toJSON(const ExternalApp& app);
nlohmann::ordered_json toJSON(const NewFileType& type);
nlohmann::ordered_json toJSON(const CommonDirectory& directory);
nlohmann::ordered_json toJSON(FinderActionID id);
nlohmann::ordered_json toJSON(NewFileType::Builtin builtin);

// No value only when the JSON value is not an object.
std::optional<FinderMenuConfig> configFromJSON(const nlohmann::json& value);
// No value when the value is not an object or lacks a readable required key.
std::optional<ExternalApp> externalAppFromJSON(const nlohmann::json& value);
// No value only when the value is not an object.
std::optional<NewFileType> newFileTypeFromJSON(const nlohmann::json& value);
std::optional<CommonDirectory> commonDirectoryFromJSON(const nlohmann::json& value);
// Exactly a raw value string.
std::optional<FinderActionID> actionIDFromJSON(const nlohmann::json& value);
std::optional<NewFileType::Builtin> builtinFromJSON(const nlohmann::json& value);

}  // namespace FinderMenuKit::ConfigFile
