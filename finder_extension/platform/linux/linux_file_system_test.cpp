// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_file_system.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include "finder_extension/platform/linux/testing/settled_stamps.h"
#include "linux/glib_handles.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

FileURL fileAt(const std::string& path) {
    return FileURL::fromPath(path, false);
}

class LinuxFileSystemTest : public ::testing::Test {
  protected:
    // "folder" is listed in ".hidden" but "link-to-folder", which points to it, is not. The pair
    // shows that hiding goes by an item's own name and not by what it leads to.
    LinuxFileSystemTest() {
        dir_.write("visible.txt", "v");
        dir_.write(".dotfile", "d");
        dir_.write("listed.txt", "l");
        dir_.write("listed with space", "l");
        dir_.write("crlf.txt", "c");
        dir_.makeDirectory("folder");
        dir_.makeDirectory(".dotfolder");
        // One name a line; a CR+LF line, an empty line and a name that is not there.
        dir_.write(".hidden", "listed.txt\nlisted with space\r\n\nfolder\nghost\ncrlf.txt\r\n");
        std::filesystem::create_symlink(dir_.path() + "/folder", dir_.path() + "/link-to-folder");
    }

    TemporaryDirectory dir_;
    LinuxFileSystem files_;
};

TEST_F(LinuxFileSystemTest, HiddenMeansADotNameOrANameInTheFoldersHiddenFile) {
    struct Case {
        // Relative to the fixture's folder; it may contain a slash, as "folder/listed.txt" does,
        // and the item need not exist.
        std::string name;
        bool isDirectory;
        ResourceFlag expected;
    };
    const Case cases[] = {
        {"visible.txt", false, ResourceFlag::no},
        {".dotfile", false, ResourceFlag::yes},
        {".dotfolder", true, ResourceFlag::yes},
        {"listed.txt", false, ResourceFlag::yes},
        {"listed with space", false, ResourceFlag::yes},
        {"crlf.txt", false, ResourceFlag::yes},
        {"folder", true, ResourceFlag::yes},
        {"link-to-folder", false, ResourceFlag::no},
        // A name is hidden by its own folder's file only.
        {"folder/listed.txt", false, ResourceFlag::no},
        {"missing.txt", false, ResourceFlag::no},
    };
    for (const auto& c : cases) {
        const auto url = FileURL::fromPath(dir_.path() + "/" + c.name, c.isDirectory);
        EXPECT_EQ(files_.isHidden(url), c.expected) << c.name;
    }
    // The root has neither a dot name nor a parent folder whose ".hidden" could list it, so it
    // must come out as not hidden.
    EXPECT_EQ(files_.isHidden(FileURL::fromPath("/", true)), ResourceFlag::no);
}

// "folder" has no ".hidden" of its own and its parent's file does not list "plain", so the leading
// dot alone decides here.
TEST_F(LinuxFileSystemTest, AFolderWithoutAHiddenFileHidesOnlyDotNames) {
    const auto folder = dir_.path() + "/folder";
    dir_.write("folder/plain", "");
    dir_.write("folder/.secret", "");
    EXPECT_EQ(files_.isHidden(fileAt(folder + "/plain")), ResourceFlag::no);
    EXPECT_EQ(files_.isHidden(fileAt(folder + "/.secret")), ResourceFlag::yes);
}

TEST_F(LinuxFileSystemTest, ListingGivesEveryDirectEntryWithDirectoriesMarked) {
    dir_.write("folder/inside.txt", "");
    const auto listing = files_.contentsOfDirectory(FileURL::fromPath(dir_.path(), true));
    ASSERT_TRUE(listing);
    // Directories are read in no particular order, so the URLs are compared as a set.
    std::set<std::string> urls;
    for (const auto& url : *listing)
        urls.insert(url.urlText());
    // The expected URLs join the folder's path as it is, while spaces in entry names appear as
    // "%20". Real directories end in a slash, but the link to one does not. "folder/inside.txt"
    // must be absent, because only direct entries are listed.
    const std::string base = "file://" + dir_.path() + "/";
    EXPECT_EQ(urls, (std::set<std::string>{
                        base + ".dotfile",
                        base + ".dotfolder/",
                        base + ".hidden",
                        base + "crlf.txt",
                        base + "folder/",
                        base + "link-to-folder",
                        base + "listed%20with%20space",
                        base + "listed.txt",
                        base + "visible.txt",
                    }));
}

TEST_F(LinuxFileSystemTest, ListingFailsForWhatIsNoReadableFolder) {
    EXPECT_FALSE(files_.contentsOfDirectory(FileURL::fromPath(dir_.path() + "/none", true)));
    EXPECT_FALSE(files_.contentsOfDirectory(FileURL::fromPath(dir_.path() + "/visible.txt", true)));
    const auto root = files_.contentsOfDirectory(FileURL::fromPath("/", true));
    ASSERT_TRUE(root);
    // The match needs "/tmp" to be listed as a directory URL, and a child of the root to get a
    // path with a single leading slash.
    EXPECT_NE(std::find(root->begin(), root->end(), FileURL::fromPath("/tmp", true)), root->end());
}

// Every URL is built as a non-directory, so a "yes" has to come from the file system and not from
// a trailing slash. The link counts as a directory here, although a listing gives it no slash.
TEST_F(LinuxFileSystemTest, IsDirectoryFollowsLinksAndFailsForMissingItems) {
    EXPECT_EQ(files_.isDirectory(fileAt(dir_.path() + "/folder")), ResourceFlag::yes);
    EXPECT_EQ(files_.isDirectory(fileAt(dir_.path() + "/link-to-folder")), ResourceFlag::yes);
    EXPECT_EQ(files_.isDirectory(fileAt(dir_.path() + "/visible.txt")), ResourceFlag::no);
    EXPECT_EQ(files_.isDirectory(fileAt(dir_.path() + "/missing")), ResourceFlag::failure);
}

TEST_F(LinuxFileSystemTest, ReadFileGivesTheExactBytesOrNothing) {
    // The length is passed because the first byte is NUL: without it the string would end there
    // and be empty. The 14 bytes are three binary ones, the ten of " key bytes" and the newline.
    const std::string key("\x00\x01\xff key bytes\n", 14);
    const auto path = dir_.write("key", key);
    EXPECT_EQ(files_.readFile(path), key);
    EXPECT_EQ(files_.readFile(dir_.path() + "/missing"), std::nullopt);
    EXPECT_EQ(files_.readFile(dir_.path()), std::nullopt);
}

// Read on a file manager's main thread: each of these, read the plain way, would stop it or
// fill its memory.
TEST_F(LinuxFileSystemTest, ReadFileGivesNothingAtOnceForAFifoADeviceLinkOrAHugeFile) {
    // Opening a FIFO for reading in the ordinary way blocks until a writer appears, and this one
    // never gets a writer.
    const std::string fifo = dir_.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir_.path() + "/zero";
    // Reading /dev/zero never reaches an end, so a reader that followed this link would go on
    // filling memory.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string huge = dir_.write("huge", "");
    // Extends the empty file to 4 GiB without writing data. The shift is done in off_t because 32
    // is too wide a shift for a 32-bit int.
    ASSERT_EQ(::truncate(huge.c_str(), off_t{1} << 32), 0);
    for (const std::string& path : {fifo, zero, huge})
        EXPECT_EQ(files_.readFile(path), std::nullopt) << path;
}

TEST_F(LinuxFileSystemTest, ASelectionOfAThousandItemsReadsTheirHiddenFileOnce) {
    Testing::waitUntilSettled({dir_.path() + "/.hidden"});
    // None of these items exists, and none has to, since a name is enough for an answer. Without a
    // leading dot, each name depends on the ".hidden" file, so a thousand questions rest on a
    // single read.
    for (int i = 0; i < 1000; ++i)
        files_.isHidden(fileAt(dir_.path() + "/item" + std::to_string(i)));
    EXPECT_EQ(files_.hiddenNames().readCount(), 1u);
}

// The folder check asks about every entry of a listing. Asking the file system about each one
// (what a GIO query of is-hidden does) costs a system call per entry; names and the ".hidden"
// file decide without one. The cache counts its looks at the disk; how fast that makes the
// check is measured in bench/.
TEST_F(LinuxFileSystemTest, CheckingTenThousandEntriesNeedsNoCallPerEntry) {
    TemporaryDirectory big;
    for (int i = 0; i < 10000; ++i)
        big.write("entry-" + std::to_string(i) + ".txt", "");
    big.write(".hidden", "entry-9999.txt\n");
    const auto listing = files_.contentsOfDirectory(FileURL::fromPath(big.path(), true));
    ASSERT_TRUE(listing);
    // The 10000 entries plus ".hidden" itself.
    ASSERT_EQ(listing->size(), 10001u);

    // A new file system with its own cache, so the counters checked below cover this scan alone
    // and not the listing made through files_.
    LinuxFileSystem files(std::make_shared<HiddenNamesCache>());
    int hidden = 0;
    files.scanDirectory(FileURL::fromPath(big.path(), true),
                        [&](std::string_view, ResourceFlag flag) {
                            hidden += flag == ResourceFlag::yes ? 1 : 0;
                            return true;
                        });
    EXPECT_EQ(files.hiddenNames().checkCount(), 1u);
    EXPECT_EQ(files.hiddenNames().readCount(), 1u);

    // GIO serves as the reference: it is asked about each listed entry in turn, and its total must
    // equal the scan's.
    int queried = 0;
    for (const auto& entry : *listing) {
        KorvaneLinux::GLibHandles::Object<GFile> file(g_file_new_for_path(entry.path().c_str()));
        KorvaneLinux::GLibHandles::Object<GFileInfo> info(
            g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_IS_HIDDEN,
                              G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
        // A failed query leaves info null; the entry then counts as not hidden, and the null is
        // not passed on to GIO.
        queried += info && g_file_info_get_is_hidden(info.get()) ? 1 : 0;
    }
    EXPECT_EQ(hidden, 2);  // the listed entry and ".hidden" itself
    EXPECT_EQ(queried, hidden);
}

}  // namespace
}  // namespace KorvaneFinderSync
