// SPDX-License-Identifier: MIT
#include "menu_kit/config/finder_action_id.h"

#include <gtest/gtest.h>

#include "menu_kit/config/new_file_type.h"

namespace FinderMenuKit {
namespace {

// Pins the texts of the menu actions and of the built-in new-file types against tables written out
// by hand. Each table row is checked against the entry at the same index of allActionIDs or
// allBuiltins, so order is tested along with content. A separate test feeds near misses to both
// parsers. A new case or a changed text needs its row updated here.
struct ActionRow {
    FinderActionID id;
    std::string_view raw;
    std::string_view titleKey;
    std::string_view symbol;
};

// The keys are the texts users see; a changed byte (a lost blank in "显示 / 隐藏") shows
// an untranslated or wrong title.
constexpr ActionRow kActionRows[] = {
    {FinderActionID::copyPath, "copyPath", "拷贝路径", "link"},
    {FinderActionID::copyFileName, "copyFileName", "拷贝文件名", "doc.on.doc"},
    {FinderActionID::toggleHidden, "toggleHidden", "显示 / 隐藏", "eye"},
    {FinderActionID::openWith, "openWith", "在此打开", "arrow.up.forward.app"},
    {FinderActionID::newFile, "newFile", "新建文件", "doc.badge.plus"},
    {FinderActionID::commonDirectories, "commonDirectories", "常用目录", "folder"},
    {FinderActionID::directDelete, "directDelete", "直接删除", "trash"},
};

TEST(FinderActionID, CasesInOrderWithTheirTextsAndRoundTripThroughRawValues) {
    // Must stop the test on a mismatch, since the loop below uses the same index for both arrays
    // and would read past the rows if allActionIDs were longer.
    ASSERT_EQ(allActionIDs.size(), std::size(kActionRows));
    for (std::size_t i = 0; i < allActionIDs.size(); ++i) {
        const ActionRow& row = kActionRows[i];
        // Adds the row's raw value to failure messages, which otherwise wouldn't tell the rows
        // apart.
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allActionIDs[i], row.id);
        EXPECT_EQ(rawValue(row.id), row.raw);
        EXPECT_EQ(titleKey(row.id), row.titleKey);
        EXPECT_EQ(symbol(row.id), row.symbol);
        EXPECT_EQ(actionIDFromRawValue(row.raw), row.id);
    }
    // Vector equality checks the order as well as the members.
    EXPECT_EQ(defaultDisabledActionIDs(),
              (std::vector{FinderActionID::openWith, FinderActionID::commonDirectories,
                           FinderActionID::directDelete}));
}

TEST(FinderActionID, RawValuesMatchExactlyAndWhole) {
    // Near misses: other letter case, a blank at either end, a prefix, a longer text, the empty
    // text, and a title key in place of a raw value.
    for (std::string_view text : {"copypath", "CopyPath", "copyPath ", " copyPath", "copy",
                                  "copyPathX", "", "delete", "拷贝路径"}) {
        EXPECT_EQ(actionIDFromRawValue(text), std::nullopt) << text;
    }
    // "md" and "docx" are file extensions whose raw values are "markdown" and "word", so an
    // extension can't stand in for a raw value.
    for (std::string_view text : {"Text", "TEXT", "md", "docx", "pdf", "", "text "}) {
        EXPECT_EQ(builtinFromRawValue(text), std::nullopt) << text;
    }
}

struct BuiltinRow {
    NewFileType::Builtin builtin;
    std::string_view raw;
    std::string_view fileExtension;
    std::string_view titleKey;
    std::string_view symbol;
};

// Raw value and extension agree only for json; the other four rows would reveal the two being
// swapped.
constexpr BuiltinRow kBuiltinRows[] = {
    {NewFileType::Builtin::text, "text", "txt", "文本文件", "doc.plaintext"},
    {NewFileType::Builtin::markdown, "markdown", "md", "Markdown 文件", "text.alignleft"},
    {NewFileType::Builtin::json, "json", "json", "JSON 文件", "curlybraces"},
    {NewFileType::Builtin::word, "word", "docx", "Word 文档", "doc.richtext"},
    {NewFileType::Builtin::excel, "excel", "xlsx", "Excel 表格", "tablecells"},
};

TEST(NewFileTypeBuiltin, CasesInOrderWithTheirTexts) {
    ASSERT_EQ(allBuiltins.size(), std::size(kBuiltinRows));
    for (std::size_t i = 0; i < allBuiltins.size(); ++i) {
        const BuiltinRow& row = kBuiltinRows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allBuiltins[i], row.builtin);
        EXPECT_EQ(rawValue(row.builtin), row.raw);
        EXPECT_EQ(builtinFromRawValue(row.raw), row.builtin);
        EXPECT_EQ(fileExtension(row.builtin), row.fileExtension);
        EXPECT_EQ(titleKey(row.builtin), row.titleKey);
        EXPECT_EQ(symbol(row.builtin), row.symbol);
    }
}

}  // namespace
}  // namespace FinderMenuKit
