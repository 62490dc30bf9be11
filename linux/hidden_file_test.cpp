// SPDX-License-Identifier: MIT
#include "linux/hidden_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "linux/file_descriptor.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneLinux {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;
using HiddenFile::Links;
using HiddenFile::ReadStatus;

// Runs whole texts through parse() and compares sets, so order and repeats play no part here.
TEST(HiddenFileTest, ReadsOneNameALineWhicheverLineEndsItHas) {
    struct Case {
        const char* text;
        HiddenFile::Names names;
    };
    // The rows cover mixed line ends, a last line without a line feed, and blank lines that list
    // nothing. Spaces and tabs stay part of a name, and so does a CR inside it.
    const Case cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb\nlast", {"a", "b", "last"}},
        {"\n\r\n\n", {}},
        {" spaced \t\n", {" spaced \t"}},
        {"two\r\r\n", {"two\r"}},  // one CR belongs to the line end, no more
        {"in\rside\n", {"in\rside"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HiddenFile::parse(c.text), c.names) << c.text;
    }
}

// An editor of the file needs the exact bytes of a line as well as its name, so both views are
// checked.
TEST(HiddenFileTest, LinesKeepTheirBytesAndGiveTheNameTheyList) {
    const auto lines = HiddenFile::lines("a\r\n\nb");
    // Three lines: "a\r", the empty one between the two line feeds, and "b", which ends with the
    // text. parse() would skip the empty one, but lines() keeps it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "a\r");
    EXPECT_EQ(lines[0].name, "a");
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].text, "b");
    EXPECT_EQ(lines[2].name, "b");
}

TEST(HiddenFileTest, OnlyANameWithoutLineBreaksCanBeListed) {
    for (const char* name : {"a", "a b", ".config", "名前", "tab\there"})
        EXPECT_TRUE(HiddenFile::canList(name)) << name;
    // The empty name is refused because an empty line lists nothing, and "a\r" because it would be
    // read back as "a".
    for (const char* name : {"", "a\nb", "a\rb", "a\r", "\n"})
        EXPECT_FALSE(HiddenFile::canList(name)) << name;
}

// Makes a listening socket's file at `path`; false when the system will not.
bool makeSocketFile(const std::string& path) {
    // The descriptor closes on return, but the file that bind made stays in the folder, which is
    // all the test needs.
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit together with its closing NUL, so a length equal to the array's size is
    // already too long.
    if (!fd.valid() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// What may stand where a ".hidden" is expected. None of these may block the reader or cost it
// more than the limit; a character device such as /dev/zero is refused by the same rule as the
// pipe and the socket, without being opened.
TEST(HiddenFileTest, ReadsOnlyARegularFileWithinTheLimitAndNeverBlocks) {
    TemporaryDirectory dir;
    dir.write("plain", "a\nb\n");
    // This file and the next differ by one byte and mark both sides of the limit.
    dir.write("largest", std::string(HiddenFile::maxBytes, 'x'));
    dir.write("too-large", std::string(HiddenFile::maxBytes + 1, 'x'));
    dir.makeDirectory("folder");
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "plain", dir / "link-to-plain");
    std::filesystem::create_symlink(dir / "pipe", dir / "link-to-pipe");
    std::filesystem::create_symlink(dir / "none", dir / "dangling");
    const bool haveSocket = makeSocketFile(dir / "socket");

    struct Case {
        const char* name;
        ReadStatus following;
        ReadStatus refusingLinks;
    };
    // Each row gives the status with links followed, then with links refused. Only the links that
    // lead to a readable file or to nothing differ between the two: "dangling" is missing when
    // followed, yet refused as a link otherwise.
    const Case cases[] = {
        {"plain", ReadStatus::ok, ReadStatus::ok},
        {"largest", ReadStatus::ok, ReadStatus::ok},
        {"too-large", ReadStatus::refused, ReadStatus::refused},
        {"folder", ReadStatus::refused, ReadStatus::refused},
        {"pipe", ReadStatus::refused, ReadStatus::refused},
        {"link-to-plain", ReadStatus::ok, ReadStatus::refused},
        {"link-to-pipe", ReadStatus::refused, ReadStatus::refused},
        {"dangling", ReadStatus::missing, ReadStatus::refused},
        {"none", ReadStatus::missing, ReadStatus::missing},
        {"socket", ReadStatus::refused, ReadStatus::refused},
    };
    for (const auto& c : cases) {
        // The row is skipped where no socket file could be made, since it would then report
        // missing.
        if (std::string(c.name) == "socket" && !haveSocket)
            continue;
        SCOPED_TRACE(c.name);
        const auto followed = HiddenFile::read(dir / c.name, Links::follow);
        EXPECT_EQ(followed.status, c.following);
        EXPECT_EQ(HiddenFile::read(dir / c.name, Links::refuse).status, c.refusingLinks);
        if (followed.status == ReadStatus::refused) {
            // A refusal brings no partial contents, and its reason names the path that was asked
            // for, not a link's target.
            EXPECT_TRUE(followed.contents.empty());
            EXPECT_NE(followed.reason.find(dir / c.name), std::string::npos) << followed.reason;
        }
    }
    EXPECT_EQ(HiddenFile::read(dir / "plain", Links::follow).contents, "a\nb\n");
    // Reading the largest file allowed shows that a file of exactly maxBytes comes back whole.
    EXPECT_EQ(HiddenFile::read(dir / "largest", Links::follow).contents.size(),
              HiddenFile::maxBytes);
}

// Compares identities across a rewrite and a replacement whose lengths are equal, so size alone
// cannot tell the versions apart.
TEST(HiddenFileTest, AnyChangeOfTheFileChangesWhatIdentifiesIt) {
    TemporaryDirectory dir;
    const auto path = dir.write(".hidden", "a\n");
    const auto first = HiddenFile::read(path, Links::follow);
    ASSERT_EQ(first.status, ReadStatus::ok);
    EXPECT_EQ(HiddenFile::look(path).presence, HiddenFile::Presence::regularFile);
    // read() takes its identity from the open descriptor and look() from the path; for an
    // untouched file they must agree.
    EXPECT_EQ(HiddenFile::look(path).identity, first.identity);

    // Written in place with the same length, then replaced by a new file of the same length.
    dir.write(".hidden", "b\n");
    const auto rewritten = HiddenFile::look(path).identity;
    dir.write(".hidden.new", "c\n");
    // The new file was made while the old one still existed, so on one file system their inode
    // numbers differ even if the times should match.
    std::filesystem::rename(dir / ".hidden.new", path);
    const auto replaced = HiddenFile::look(path).identity;
    EXPECT_NE(replaced, first.identity);
    EXPECT_NE(replaced, rewritten);
    EXPECT_EQ(HiddenFile::read(path, Links::follow).identity, replaced);

    EXPECT_EQ(HiddenFile::look(dir / "none").presence, HiddenFile::Presence::missing);
    // A folder exists but is no list, so it is told apart from a missing file.
    EXPECT_EQ(HiddenFile::look(dir.path()).presence, HiddenFile::Presence::other);
}

}  // namespace
}  // namespace KorvaneLinux
