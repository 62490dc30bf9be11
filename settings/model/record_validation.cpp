// SPDX-License-Identifier: MIT
#include "settings/model/record_validation.h"

#include <algorithm>

#include "menu_kit/text/canonical_text.h"
#include "settings/model/settings_text.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::Text::canonicallyEqual;
using Field = Refusal::Field;

// Checks an edited record against its own rules and the other records in its list. Each validator
// runs its tests in a fixed order and returns the first Refusal, so the user sees one problem at a
// time, tied to one form field; an empty outcome means the record passed. Names are trimmed on
// both sides and compared with canonicallyEqual, so surrounding white space cannot make a
// duplicate look new. The validators change nothing: a caller that wants the trimmed name stored
// has to trim it itself.
template <class Record>
bool nameTaken(const std::string& name, const std::vector<Record>& others) {
    return std::any_of(others.begin(), others.end(), [&](const Record& other) {
        return canonicallyEqual(trimmed(other.name), name);
    });
}

}  // namespace

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    // Text of only white space has no first character to keep, and substr would throw if given
    // npos as its start.
    if (first == std::string::npos) {
        return "";
    }
    // For "  ab " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

EditOutcome validateApp(const FinderMenuKit::ExternalApp& app,
                        const std::vector<FinderMenuKit::ExternalApp>& others,
                        const ProgramCheck& programExists) {
    const std::string name = trimmed(app.name);
    if (name.empty()) {
        return Refusal{Field::name, N_("名称不能为空")};
    }
    if (nameTaken(name, others)) {
        return Refusal{Field::name, N_("已有同名的应用")};
    }
    if (trimmed(app.path).empty()) {
        return Refusal{Field::program, N_("请填写要运行的程序")};
    }
    // This is the caller's ProgramCheck, not the free function of that name, and an empty one
    // would throw when called. It receives the path untrimmed.
    if (!programExists(app.path)) {
        return Refusal{Field::program, N_("找不到这个程序")};
    }
    // An environment entry has the form NAME=value, so a "=" inside the name would move the split.
    // Values are not checked.
    for (const auto& [variable, value] : app.environment) {
        if (variable.empty() || variable.find('=') != std::string::npos ||
            variable.find_first_of(" \t\n") != std::string::npos) {
            return Refusal{Field::environment, N_("环境变量名不能为空，也不能含有空格或“=”")};
        }
    }
    return std::nullopt;
}

EditOutcome validateNewFileType(const FinderMenuKit::NewFileType& type,
                                const std::vector<FinderMenuKit::NewFileType>& others) {
    // Built-in types pass before any test.
    if (type.builtin) {
        return std::nullopt;
    }
    const std::string name = trimmed(type.name);
    if (name.empty()) {
        return Refusal{Field::name, N_("名称不能为空")};
    }
    // nameTaken does not fit here because the other types are compared by titleKey() instead of
    // their name field.
    const bool taken = std::any_of(others.begin(), others.end(), [&](const auto& other) {
        return canonicallyEqual(trimmed(other.titleKey()), name);
    });
    if (taken) {
        return Refusal{Field::name, N_("已有同名的文件类型")};
    }
    // Only a leading dot is refused, so "tar.gz" passes, and so does an empty extension.
    if (type.fileExtension.find('/') != std::string::npos ||
        (!type.fileExtension.empty() && type.fileExtension.front() == '.') ||
        type.fileExtension.find_first_of(" \t\n") != std::string::npos) {
        return Refusal{Field::extension, N_("扩展名不带点，也不能含有空格或“/”")};
    }
    return std::nullopt;
}

EditOutcome validateDirectory(const FinderMenuKit::CommonDirectory& directory,
                              const std::vector<FinderMenuKit::CommonDirectory>& others) {
    const std::string name = trimmed(directory.name);
    if (name.empty()) {
        return Refusal{Field::name, N_("名称不能为空")};
    }
    if (nameTaken(name, others)) {
        return Refusal{Field::name, N_("已有同名的文件夹")};
    }
    if (directory.path.empty() || directory.path.front() != '/') {
        return Refusal{Field::path, N_("请选择一个文件夹")};
    }
    const bool listed = std::any_of(others.begin(), others.end(), [&](const auto& other) {
        return other.path == directory.path;
    });
    if (listed) {
        return Refusal{Field::path, N_("这个文件夹已在列表中")};
    }
    return std::nullopt;
}

}  // namespace KorvaneSettings
