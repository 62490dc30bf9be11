// SPDX-License-Identifier: MIT
#include "menu_kit/config/new_file_type.h"

#include "menu_kit/config/text_equality.h"
#include "menu_kit/text/raw_value.h"

namespace FinderMenuKit {

// Describes the built-in new-file types and creates the records that the menu holds for them. Free
// functions map a Builtin to its texts, and the members of NewFileType use them when the record
// has a built-in type, else fall back to the record's own data. Parsing and the default list both
// run over allBuiltins, so a new type needs an entry there as well as a case in each switch.
std::string_view rawValue(NewFileType::Builtin builtin) {
    switch (builtin) {
        case NewFileType::Builtin::text:
            return "text";
        case NewFileType::Builtin::markdown:
            return "markdown";
        case NewFileType::Builtin::json:
            return "json";
        case NewFileType::Builtin::word:
            return "word";
        case NewFileType::Builtin::excel:
            return "excel";
    }
    // Only a value outside the enumeration gets here, and it yields an empty view.
    return {};
}

std::optional<NewFileType::Builtin> builtinFromRawValue(std::string_view text) {
    return caseWithRawValue(allBuiltins, text);
}

std::string_view fileExtension(NewFileType::Builtin builtin) {
    switch (builtin) {
        case NewFileType::Builtin::text:
            return "txt";
        case NewFileType::Builtin::markdown:
            return "md";
        case NewFileType::Builtin::json:
            return "json";
        case NewFileType::Builtin::word:
            return "docx";
        case NewFileType::Builtin::excel:
            return "xlsx";
    }
    return {};
}

std::string_view titleKey(NewFileType::Builtin builtin) {
    switch (builtin) {
        case NewFileType::Builtin::text:
            return "文本文件";
        case NewFileType::Builtin::markdown:
            return "Markdown 文件";
        case NewFileType::Builtin::json:
            return "JSON 文件";
        case NewFileType::Builtin::word:
            return "Word 文档";
        case NewFileType::Builtin::excel:
            return "Excel 表格";
    }
    return {};
}

std::string_view symbol(NewFileType::Builtin builtin) {
    switch (builtin) {
        case NewFileType::Builtin::text:
            return "doc.plaintext";
        case NewFileType::Builtin::markdown:
            return "text.alignleft";
        case NewFileType::Builtin::json:
            return "curlybraces";
        case NewFileType::Builtin::word:
            return "doc.richtext";
        case NewFileType::Builtin::excel:
            return "tablecells";
    }
    return {};
}

NewFileType NewFileType::make(Builtin builtin) {
    NewFileType type;
    type.id = UUID::random();
    type.builtin = builtin;
    // The namespace is spelled out because inside the struct the plain name means the data member,
    // which would hide the function. The extension is copied into the record.
    type.fileExtension = std::string(FinderMenuKit::fileExtension(builtin));
    return type;
}

// The records follow the order of allBuiltins. Since ids are new each time, a caller that needs
// stable ids must keep the returned list.
std::vector<NewFileType> NewFileType::defaults() {
    std::vector<NewFileType> types;
    types.reserve(allBuiltins.size());
    for (Builtin builtin : allBuiltins) {
        types.push_back(make(builtin));
    }
    return types;
}

// The built-in key wins over a name set on the record: a word type named "Report" still gives
// "Word 文档". A custom type without a name gives an empty text.
std::string NewFileType::titleKey() const {
    return builtin ? std::string(FinderMenuKit::titleKey(*builtin)) : name;
}

std::string NewFileType::symbol() const {
    return builtin ? std::string(FinderMenuKit::symbol(*builtin)) : std::string("doc");
}

bool operator==(const NewFileType& a, const NewFileType& b) {
    using TextEquality::equal;
    // Two custom types both have an empty builtin and match on it. For templatePath, an absent
    // value and a present but empty one differ.
    return a.id == b.id && a.builtin == b.builtin && equal(a.name, b.name) &&
           equal(a.fileExtension, b.fileExtension) && equal(a.templatePath, b.templatePath) &&
           equal(a.baseName, b.baseName) && a.isEnabled == b.isEnabled;
}

}  // namespace FinderMenuKit
