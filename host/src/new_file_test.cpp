// SPDX-License-Identifier: MIT
#include "host/src/new_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "host/src/testing/file_facts.h"
#include "menu_kit/files/office_templates.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;

TEST(NewFileTest, TakesTheFirstFreeNameAndNeverOverwrites) {
    TemporaryDirectory folder;
    writeText(folder / "notes.txt", "mine");
    // The link dangles, so a lookup that followed it would find nothing there. The name check
    // looks at the link itself, so "notes 2.txt" counts as taken and the search moves on to "notes
    // 3.txt".
    ASSERT_EQ(::symlink("/nonexistent", (folder / "notes 2.txt").c_str()), 0);

    const auto outcome = createNewFile(folder.path(), "notes", "txt", "hello");
    ASSERT_TRUE(outcome) << outcome.reason();
    EXPECT_EQ(*outcome, folder / "notes 3.txt");
    EXPECT_EQ(readText(*outcome), "hello");
    EXPECT_EQ(readText(folder / "notes.txt"), "mine");
}

// Hidden, then deleted: its name stays listed, and a new file under it would be invisible.
TEST(NewFileTest, ANameTheHiddenListHoldsIsPassedOverAndTheListKept) {
    TemporaryDirectory folder;
    // The first entry ends in CRLF and the second in LF. Were the carriage return kept as part of
    // the name, "Untitled.txt" would not match its entry and would be chosen.
    const std::string list = "Untitled.txt\r\nUntitled 2.txt\nother\n";
    writeText(folder / ".hidden", list);

    auto outcome = createNewFile(folder.path(), "Untitled", "txt", "");
    ASSERT_TRUE(outcome) << outcome.reason();
    EXPECT_EQ(*outcome, folder / "Untitled 3.txt");
    EXPECT_EQ(readText(folder / ".hidden"), list);
    // Neither listed name stands on disk, so the list alone made the search pass them over.
    EXPECT_FALSE(Testing::exists(folder / "Untitled.txt"));

    // A list that is no file to read stops nothing.
    TemporaryDirectory odd;
    // A folder in the list's place gives no names to avoid, so the first candidate stays free.
    odd.makeDirectory(".hidden");
    outcome = createNewFile(odd.path(), "Untitled", "txt", "");
    ASSERT_TRUE(outcome) << outcome.reason();
    EXPECT_EQ(*outcome, odd / "Untitled.txt");
}

TEST(NewFileTest, ANameTakenAfterItWasChosenIsLeftToItsOwner) {
    TemporaryDirectory folder;
    int calls = 0;
    // Runs between the choice of a name and its exclusive create. Only the first call plants a
    // file, so that create fails with EEXIST and the next search finds "report.md" taken.
    auto loseTheRace = [&](const std::string& name) {
        if (calls++ == 0) {
            writeText(folder / name, "theirs");
        }
    };
    const auto outcome = createNewFile(folder.path(), "report", "md", "ours", loseTheRace);
    ASSERT_TRUE(outcome) << outcome.reason();
    EXPECT_EQ(readText(folder / "report.md"), "theirs");
    EXPECT_EQ(*outcome, folder / "report 2.md");
    EXPECT_EQ(readText(*outcome), "ours");
    // One call for each attempt: "report.md", which was lost, then "report 2.md".
    EXPECT_EQ(calls, 2);
}

// The folder is opened once; should someone swap its path for a link to another folder before
// the file is made, the file still goes where the user asked for it.
TEST(NewFileTest, TheFileGoesIntoTheFolderOpenedWhateverItsPathLeadsToLater) {
    TemporaryDirectory temp;
    temp.makeDirectory("target");
    temp.makeDirectory("elsewhere");
    ASSERT_EQ(::symlink((temp / "target").c_str(), (temp / "link").c_str()), 0);
    // Runs once the folder is open. The rename keeps the same folder behind the open descriptor,
    // while its old path now leads to "elsewhere". A failed ASSERT here leaves only the lambda,
    // not the test.
    auto swap = [&](const std::string&) {
        ASSERT_EQ(std::rename((temp / "target").c_str(), (temp / "moved").c_str()), 0);
        ASSERT_EQ(::symlink((temp / "elsewhere").c_str(), (temp / "target").c_str()), 0);
    };
    const auto outcome = createNewFile(temp / "link", "notes", "txt", "mine", swap);
    ASSERT_TRUE(outcome) << outcome.reason();
    // Read through "moved", because the path in the outcome is built from the folder as given, and
    // "link" leads to "elsewhere" by now.
    EXPECT_EQ(readText(temp / "moved/notes.txt"), "mine");
    EXPECT_FALSE(Testing::exists(temp / "elsewhere/notes.txt"));
}

TEST(NewFileTest, RefusesBaseNamesThatLeaveTheFolder) {
    TemporaryDirectory folder;
    ::mkdir((folder / "sub").c_str(), 0755);
    // A slash in the base name is refused before the folder is opened. "sub" exists, so a missing
    // folder cannot be what stops "sub/escape".
    for (const char* base : {"sub/escape", "../escape", "/tmp/escape"}) {
        const auto outcome = createNewFile(folder.path(), base, "", "x");
        ASSERT_FALSE(outcome) << base;
        EXPECT_FALSE(outcome.reason().empty()) << base;
    }
    EXPECT_FALSE(Testing::exists(folder / "sub/escape"));
}

TEST(NewFileTest, ReportsAFolderThatIsNotThere) {
    TemporaryDirectory temp;
    const auto outcome = createNewFile(temp / "missing", "a", "txt", "");
    ASSERT_FALSE(outcome);
    // The reason starts with the folder's path, so this holds whatever language the system's error
    // text is in.
    EXPECT_NE(outcome.reason().find("missing"), std::string::npos);
}

TEST(NewFileTest, ContentsComeFromTheTemplateThenTheOfficeDocumentThenNothing) {
    TemporaryDirectory temp;
    writeText(temp / "letter.docx", "my template");
    auto type = FinderMenuKit::NewFileType::make(FinderMenuKit::NewFileType::Builtin::word);
    auto blank = FinderMenuKit::OfficeTemplates::document("docx");
    ASSERT_TRUE(blank);
    EXPECT_EQ(newFileContents(type), std::string(blank->begin(), blank->end()));

    // A readable template wins over the built-in document for the same extension.
    type.templatePath = temp / "letter.docx";
    EXPECT_EQ(newFileContents(type), "my template");

    type.templatePath = temp / "gone.docx";  // unreadable: the blank document again
    EXPECT_EQ(newFileContents(type), std::string(blank->begin(), blank->end()));

    // With neither a template nor an Office document for its extension, the type falls through to
    // empty contents.
    auto text = FinderMenuKit::NewFileType::make(FinderMenuKit::NewFileType::Builtin::text);
    EXPECT_EQ(newFileContents(text), "");
}

TEST(NewFileTest, AnEmptyBaseNameGivesTheHostsDefault) {
    auto type = FinderMenuKit::NewFileType::make(FinderMenuKit::NewFileType::Builtin::text);
    EXPECT_EQ(newFileBaseName(type), "Untitled");  // the tests run in en_US.UTF-8
    // A base name that is set comes back as it is, without a translation lookup.
    type.baseName = "draft";
    EXPECT_EQ(newFileBaseName(type), "draft");
}

}  // namespace
}  // namespace KorvaneHost
