// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu_kit/text/uuid.h"

namespace FinderMenuKit {

// A kind of file that the new-file submenu offers: one of the built-in types or a custom one.
struct NewFileType {
    enum class Builtin { text, markdown, json, word, excel };

    UUID id;
    std::optional<Builtin> builtin;
    std::string name;
    std::string fileExtension;
    std::optional<std::string> templatePath;
    std::string baseName;
    bool isEnabled = true;

    // A built-in type with a new random id, empty name and base name, enabled.
    static NewFileType make(Builtin builtin);

    // The five built-in types, each with a new id at every call.
    static std::vector<NewFileType> defaults();

    // The built-in type's key when there is one, otherwise the record's name.
    std::string titleKey() const;
    std::string symbol() const;

    friend bool operator==(const NewFileType& a, const NewFileType& b);
};

inline constexpr std::array<NewFileType::Builtin, 5> allBuiltins = {
    NewFileType::Builtin::text, NewFileType::Builtin::markdown, NewFileType::Builtin::json,
    NewFileType::Builtin::word, NewFileType::Builtin::excel,
};

std::string_view rawValue(NewFileType::Builtin builtin);

// Exactly one of the five raw values, letter case included.
std::optional<NewFileType::Builtin> builtinFromRawValue(std::string_view text);

std::string_view fileExtension(NewFileType::Builtin builtin);
std::string_view titleKey(NewFileType::Builtin builtin);
std::string_view symbol(NewFileType::Builtin builtin);

}  // namespace FinderMenuKit
