// SPDX-License-Identifier: MIT
#include "menu_kit/config/finder_action_id.h"

#include "menu_kit/text/raw_value.h"

namespace FinderMenuKit {

// Maps each menu action to its stored text, its title key and its symbol name through one switch
// per property, and maps stored text back to an action by searching allActionIDs. A new enumerator
// therefore needs a case in the three switches and an entry in that array, or its text can't be
// read back. The views returned point to string literals, so they stay valid for the whole run.
std::string_view rawValue(FinderActionID id) {
    switch (id) {
        case FinderActionID::copyPath:
            return "copyPath";
        case FinderActionID::copyFileName:
            return "copyFileName";
        case FinderActionID::toggleHidden:
            return "toggleHidden";
        case FinderActionID::openWith:
            return "openWith";
        case FinderActionID::newFile:
            return "newFile";
        case FinderActionID::commonDirectories:
            return "commonDirectories";
        case FinderActionID::directDelete:
            return "directDelete";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast. Leaving out a
    // default label lets compilers warn about an enumerator without a case.
    return {};
}

std::optional<FinderActionID> actionIDFromRawValue(std::string_view text) {
    return caseWithRawValue(allActionIDs, text);
}

std::string_view titleKey(FinderActionID id) {
    switch (id) {
        case FinderActionID::copyPath:
            return "拷贝路径";
        case FinderActionID::copyFileName:
            return "拷贝文件名";
        case FinderActionID::toggleHidden:
            return "显示 / 隐藏";
        case FinderActionID::openWith:
            return "在此打开";
        case FinderActionID::newFile:
            return "新建文件";
        case FinderActionID::commonDirectories:
            return "常用目录";
        case FinderActionID::directDelete:
            return "直接删除";
    }
    return {};
}

std::string_view symbol(FinderActionID id) {
    switch (id) {
        case FinderActionID::copyPath:
            return "link";
        case FinderActionID::copyFileName:
            return "doc.on.doc";
        case FinderActionID::toggleHidden:
            return "eye";
        case FinderActionID::openWith:
            return "arrow.up.forward.app";
        case FinderActionID::newFile:
            return "doc.badge.plus";
        case FinderActionID::commonDirectories:
            return "folder";
        case FinderActionID::directDelete:
            return "trash";
    }
    return {};
}

// The order counts: it becomes the order of the stored disabled list, which configuration equality
// compares entry by entry.
std::vector<FinderActionID> defaultDisabledActionIDs() {
    return {FinderActionID::openWith, FinderActionID::commonDirectories,
            FinderActionID::directDelete};
}

}  // namespace FinderMenuKit
