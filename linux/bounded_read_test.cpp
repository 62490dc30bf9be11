// SPDX-License-Identifier: MIT
#include "linux/bounded_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneLinux::BoundedRead {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

// The bound is inclusive. "sixteen bytes..." is exactly 16 characters and must read, while the
// case built from kLimit + 1 writes 17 and must be refused. The reason texts below spell out "more
// than the 16", so changing this number means changing them too.
constexpr std::size_t kLimit = 16;

// `make` runs against a fresh folder that holds an empty "dir". `reasonPart` is looked at only for
// refused cases, where the reason must contain it.
struct Case {
    const char* what;
    std::function<void(const TemporaryDirectory&)> make;  // makes "dir/file"
    enum class Expect { contents, missing, refused } expect;
    const char* reasonPart = "";
};

// The target need not exist when the link is made, which is what lets one case link a path to
// itself.
void linkTo(const TemporaryDirectory& temp, const std::string& target) {
    ASSERT_EQ(::symlink(target.c_str(), (temp / "dir/file").c_str()), 0);
}

// Every case would, read the plain way, wait for ever (FIFO), fill memory (/dev/zero, a large
// file) or read something that is not the file. Each must come back at once with a verdict.
const Case kCases[] = {
    {"a small regular file", [](auto& t) { t.write("dir/file", "sixteen bytes..."); },
     Case::Expect::contents},
    {"nothing there", [](auto&) {}, Case::Expect::missing},
    {"a FIFO nobody writes to",
     [](auto& t) { ASSERT_EQ(::mkfifo((t / "dir/file").c_str(), 0600), 0); }, Case::Expect::refused,
     "not a regular file"},
    {"a link to /dev/zero", [](auto& t) { linkTo(t, "/dev/zero"); }, Case::Expect::refused,
     "symbolic link"},
    {"a link to a regular file",
     [](auto& t) {
         // The target is a one-byte regular file, well inside the limit, so only the link itself
         // can cause the refusal.
         t.write("elsewhere", "x");
         linkTo(t, t / "elsewhere");
     },
     Case::Expect::refused, "symbolic link"},
    {"a link to itself", [](auto& t) { linkTo(t, t / "dir/file"); }, Case::Expect::refused,
     "symbolic link"},
    {"one byte over the limit", [](auto& t) { t.write("dir/file", std::string(kLimit + 1, 'a')); },
     Case::Expect::refused, "more than the 16"},
    {"a sparse file of a gigabyte",
     [](auto& t) { ASSERT_EQ(::truncate(t.write("dir/file", "").c_str(), 1 << 30), 0); },
     Case::Expect::refused, "more than the 16"},
    {"a folder", [](auto& t) { t.makeDirectory("dir/file"); }, Case::Expect::refused,
     "not a regular file"},
};

TEST(BoundedReadTest, EveryKindOfFileGetsAVerdictAtOnceAndOnlyASmallRegularFileReads) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, because they all create the same "dir/file" and a
        // leftover would make the next one fail.
        TemporaryDirectory temp;
        temp.makeDirectory("dir");
        c.make(temp);
        auto directory = openDirectory(temp / "dir/");
        ASSERT_TRUE(directory) << directory.reason();
        // The file is found through the directory's descriptor and the name "file". This full path
        // is handed over as text, and a refusal must quote it.
        const std::string shown = temp / "dir/file";
        auto read = readAt(directory->get(), "file", kLimit, shown);
        switch (c.expect) {
            case Case::Expect::contents:
                ASSERT_TRUE(read) << read.reason();
                EXPECT_EQ(read.value(), "sixteen bytes...");
                break;
            // A missing file is a successful result that holds no contents, not a failure, so
            // callers can tell it from a refusal.
            case Case::Expect::missing:
                ASSERT_TRUE(read) << read.reason();
                EXPECT_EQ(read.value(), std::nullopt);
                break;
            case Case::Expect::refused:
                ASSERT_FALSE(read);
                EXPECT_NE(read.reason().find(shown), std::string::npos) << read.reason();
                EXPECT_NE(read.reason().find(c.reasonPart), std::string::npos) << read.reason();
                break;
        }
        // The path form takes the same decisions.
        EXPECT_EQ(readPath(shown, kLimit).ok(), read.ok());
    }
}

TEST(BoundedReadTest, AFolderThatIsALinkIsRefusedAndNamedAsOne) {
    TemporaryDirectory temp;
    // The file behind the link exists and is small. Following the link would therefore read "not
    // ours" and fail the test, instead of passing by accident as a missing file.
    temp.write("other/file", "not ours");
    ASSERT_EQ(::symlink((temp / "other").c_str(), (temp / "dir").c_str()), 0);
    // Both spellings matter: with a trailing slash, ordinary path resolution follows a link in the
    // last component, so the check has to hold for "dir/" as well as "dir".
    for (const std::string& path : {temp / "dir", temp / "dir/"}) {
        auto directory = openDirectory(path);
        ASSERT_FALSE(directory);
        EXPECT_NE(directory.reason().find("is a symbolic link, not a folder"), std::string::npos)
            << directory.reason();
    }
    auto read = readPath(temp / "dir/file", kLimit);
    ASSERT_FALSE(read);
    EXPECT_NE(read.reason().find("symbolic link"), std::string::npos) << read.reason();
    // A missing parent folder counts like a missing file: success without contents.
    EXPECT_EQ(readPath(temp / "gone/file", kLimit).value(), std::nullopt);
}

}  // namespace
}  // namespace KorvaneLinux::BoundedRead
