// SPDX-License-Identifier: MIT
#include "menu_kit/files/delete_protection.h"

#include <gtest/gtest.h>

namespace FinderMenuKit::DeleteProtection {
namespace {

// Runs tables of path, home and expected reason through the deletion rules, where no value means
// that deleting is not refused. The tables cover the order of the rules, trailing slashes and both
// Unicode spellings of a name; normalization is also checked on its own.
struct Case {
    std::string path;
    std::string home;
    std::optional<Reason> expected;
};

constexpr auto kDisk = Reason::disk;
constexpr auto kSystem = Reason::systemDirectory;
constexpr auto kHome = Reason::homeDirectory;

TEST(DeleteProtection, RefusesOnlyTheProtectedPathsThemselves) {
    const std::string alice = "/Users/alice";
    // Most refusals have a near miss beside them: a child of a protected folder, another letter
    // case, or another user's home. "/Volumes//" normalizes to "/Volumes" and so counts as a
    // system folder, not as a volume with an empty name.
    const Case cases[] = {
        {"/", alice, kDisk},
        {"//", alice, kDisk},
        {"/Users", alice, kSystem},
        {"/Users/", alice, kSystem},
        {"/Volumes", alice, kSystem},
        {"/home", alice, kSystem},
        {"/usr", alice, kSystem},
        {"/Volumes/Backup", alice, kDisk},
        {"/Volumes/Backup/", alice, kDisk},
        {"/Volumes/Backup/old", alice, std::nullopt},
        {"/Volumes//", alice, kSystem},
        {"/Users/alice", alice, kHome},
        {"/Users/alice/", alice, kHome},
        {"/Users/alice", alice + "/", kHome},
        {"/Users/alice/Desktop", alice, kHome},
        {"/Users/alice/Library/", alice + "//", kHome},
        {"/Users/alice/Applications", alice, kHome},
        {"/Users/alice/Desktop/report.txt", alice, std::nullopt},
        {"/Users/alice/Projects", alice, std::nullopt},
        {"/Users/alice/desktop", alice, std::nullopt},
        {"/Users/bob/Desktop", alice, std::nullopt},
        {"/users", alice, std::nullopt},
        {"/System/Library", alice, std::nullopt},
        {"/tmp", alice, std::nullopt},
        {"/usr/local", alice, std::nullopt},
        {"/Users", "/Users", kHome},  // the home check comes before the system folders
        {"/", "/", kDisk},
        {"", alice, std::nullopt},
        {"Desktop", alice, std::nullopt},
        {"/home/carol/Downloads", "/home/carol", kHome},
    };
    for (const auto& c : cases) {
        // The message names path and home, since the line number is the same for every row.
        EXPECT_EQ(reason(c.path, c.home), c.expected) << c.path << " with home " << c.home;
    }
}

// The two spellings differ in bytes, C3 A9 against 65 CC 81, so a plain byte comparison would fail
// the mixed rows. "/Users/Jose" without the accent is a different name and must stay unprotected.
TEST(DeleteProtection, HomeFolderMatchesInEitherUnicodeForm) {
    const std::string precomposed = "/Users/Jos\xC3\xA9";  // é
    const std::string decomposed = "/Users/Jose\xCC\x81";  // e + combining acute
    const Case cases[] = {
        {precomposed, decomposed, kHome},
        {decomposed, precomposed, kHome},
        {decomposed + "/", precomposed, kHome},
        {decomposed + "/Documents", precomposed, kHome},
        {precomposed + "/Music", decomposed + "/", kHome},
        {decomposed + "/Projects", precomposed, std::nullopt},
        {"/Users/Jose", precomposed, std::nullopt},
        {"/Volumes/Caf\xC3\xA9", precomposed, kDisk},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reason(c.path, c.home), c.expected) << c.path << " with home " << c.home;
    }
}

// Doubled slashes inside the path and "." or ".." parts must survive, as the rules work on the
// text as given.
TEST(DeleteProtection, NormalizeRemovesOnlyTrailingSlashes) {
    EXPECT_EQ(normalize("/"), "/");
    EXPECT_EQ(normalize("///"), "/");
    EXPECT_EQ(normalize(""), "");
    EXPECT_EQ(normalize("/a//b/"), "/a//b");
    EXPECT_EQ(normalize("/a/./b/../"), "/a/./b/..");
}

}  // namespace
}  // namespace FinderMenuKit::DeleteProtection
