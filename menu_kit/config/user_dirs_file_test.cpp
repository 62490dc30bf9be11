// SPDX-License-Identifier: MIT
#include "menu_kit/config/user_dirs_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "menu_kit/testing/temporary_directory.h"

namespace FinderMenuKit {
namespace {

// Whatever stands in the configuration folder under that name, only a regular file is read: a
// pipe nobody writes to would otherwise hold the reader for good.
TEST(UserDirsFileTest, ReadsOnlyARegularFile) {
    Testing::TemporaryDirectory config;
    EXPECT_EQ(UserDirsFile::read(config.path()), "");
    ASSERT_EQ(::mkfifo((config / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(UserDirsFile::read(config.path()), "");
    ::unlink((config / "user-dirs.dirs").c_str());
    config.write("user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ(UserDirsFile::value(UserDirsFile::read(config.path()), "XDG_MUSIC_DIR", "/h"),
              "/h/Musik");
}

}  // namespace
}  // namespace FinderMenuKit
