// SPDX-License-Identifier: MIT
#include "linux/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneLinux {
namespace {

// A pipe whose reader sees the end of the data once its write end is closed, whatever numbers
// the descriptors opened meanwhile get. The test owns `writer`.
class Pipe {
  public:
    Pipe() {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        reader_.reset(ends[0]);
        writer = ends[1];
    }
    bool writerClosed() const {
        char buffer[16];
        for (;;) {
            const ssize_t count = ::read(reader_.get(), buffer, sizeof buffer);
            if (count > 0 || (count < 0 && errno == EINTR))
                continue;
            return count == 0;
        }
    }

    int writer = -1;

  private:
    FileDescriptor reader_;
};

TEST(FileDescriptorTest, ClosesWhenItGoesAndNotBefore) {
    Pipe pipe;
    {
        FileDescriptor fd(pipe.writer);
        EXPECT_TRUE(fd.valid());
        EXPECT_EQ(::write(fd.get(), "x", 1), 1);
        EXPECT_FALSE(pipe.writerClosed());
    }
    EXPECT_TRUE(pipe.writerClosed());
}

TEST(FileDescriptorTest, OwnershipMovesWithTheValue) {
    Pipe first, second;
    FileDescriptor moved(first.writer);
    FileDescriptor owner(std::move(moved));
    // The moved-from value is what this test looks at.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    EXPECT_FALSE(moved.valid());
    moved = FileDescriptor();  // what was moved from closes nothing
    EXPECT_FALSE(first.writerClosed());

    FileDescriptor replaced(second.writer);
    replaced = std::move(owner);  // the descriptor it held closes, the other moves in
    EXPECT_TRUE(second.writerClosed());
    EXPECT_FALSE(first.writerClosed());
    replaced.reset();
    EXPECT_TRUE(first.writerClosed());
}

TEST(FileDescriptorTest, ReleaseHandsItOnAndCloseSaysWhetherItClosed) {
    Pipe pipe;
    int released = -1;
    {
        FileDescriptor fd(pipe.writer);
        released = fd.release();
        EXPECT_FALSE(fd.valid());
    }
    EXPECT_EQ(released, pipe.writer);
    EXPECT_FALSE(pipe.writerClosed());

    FileDescriptor again(released);
    EXPECT_TRUE(again.close());
    EXPECT_FALSE(again.valid());
    EXPECT_TRUE(pipe.writerClosed());
    const bool closedAgain = again.close();
    const int error = errno;
    EXPECT_FALSE(closedAgain);
    EXPECT_EQ(error, EBADF);
}

TEST(FileDescriptorTest, ADirectoryStreamTakesTheDescriptorOnlyWhenItOpens) {
    FinderMenuKit::Testing::TemporaryDirectory temp;
    temp.write("only", "");
    FileDescriptor folder(::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.valid());
    DirectoryStream stream = openDirectoryStream(folder);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(folder.valid());
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream.get()))
        names.push_back(entry->d_name);
    EXPECT_EQ(names.size(), 3u);  // ".", ".." and the file

    Pipe pipe;  // no folder
    FileDescriptor notAFolder(pipe.writer);
    const bool opened = openDirectoryStream(notAFolder) != nullptr;
    const int error = errno;
    EXPECT_FALSE(opened);
    EXPECT_EQ(error, ENOTDIR);
    EXPECT_TRUE(notAFolder.valid());
    EXPECT_FALSE(pipe.writerClosed());
}

}  // namespace
}  // namespace KorvaneLinux
