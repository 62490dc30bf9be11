// SPDX-License-Identifier: MIT
#include "host/src/shared_file_keeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "host/src/testing/file_facts.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/testing/fake_file_manager.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::writeText;

// Drives a SharedFileKeeper directly, without a host process, against real files in a temporary
// folder. Each test follows the same path: start() writes a fresh set of shared files, a keeper is
// built and learns the configuration, the test disturbs the disk, and check() is judged by its
// Outcome and by what then stands there. The order matters, because the keeper can put back only a
// configuration that it read before the disturbance. The tests with a table of cases call start()
// again for each one, so that no case inherits what the last one left.
class SharedFileKeeperTest : public ::testing::Test {
  public:
    // The shared files as a host starting in an empty home writes them.
    void SetUp() override { start(); }
    void start() {
        std::filesystem::remove_all(temp / "korvane");
        ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
        key = ensureKey(shared).value().key;
        // The status `created` also proves that the folder was really empty, so configText is the
        // text of a fresh start.
        ASSERT_EQ(ensureConfig(shared, fileManager).value().status, ConfigStatus::created);
        configText = readText(configPath);
    }

    // Another valid configuration than the one written at the start.
    static std::string otherConfiguration() {
        // The default without its new-file types: still a configuration that reads, but with other
        // bytes, which its user asserts.
        auto config = FinderMenuKit::FinderMenuConfig::defaultConfiguration();
        config.newFileTypes.clear();
        return FinderMenuKit::ConfigFile::write(config);
    }

    // The old entry goes first, as mkfifo fails where a name is already taken.
    static void replaceByFifo(const std::string& path) {
        ::unlink(path.c_str());
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }

    FinderMenuKit::Testing::TemporaryDirectory temp;
    FinderMenuKit::Testing::FakeFileManager fileManager;
    // Members are initialised in the order they are declared: `temp` has to stand above this one,
    // and this one above the two paths built from it.
    std::string shared = sharedDirectoryOf(temp / "korvane");
    std::string keyPath = shared + "finder-menu.key";
    std::string configPath = shared + "finder-menu.json";
    std::string key;
    std::string configText;
};

TEST_F(SharedFileKeeperTest, PutsBackWhatWasDeletedOrReplacedWithTheSameBytes) {
    struct Case {
        const char* what;
        std::function<void(SharedFileKeeperTest&)> change;
        bool keyBack;
        bool configBack;
    };
    // The two flags say whether the key and then the configuration must be reported as put back.
    // Deleting a directory takes both, so both are true there.
    const Case cases[] = {
        {"nothing changed", [](auto&) {}, false, false},
        {"key deleted", [](auto& t) { ::unlink(t.keyPath.c_str()); }, true, false},
        {"key replaced", [](auto& t) { writeText(t.keyPath, std::string(32, 'x')); }, true, false},
        {"key emptied", [](auto& t) { writeText(t.keyPath, ""); }, true, false},
        {"key made a link to its own bytes",
         [](auto& t) {
             // The bytes read through the link would be right, yet the key must be replaced: the
             // keeper wants a file of its own at that place, not one that lives elsewhere.
             const std::string elsewhere = t.temp.write("copy", t.key);
             ::unlink(t.keyPath.c_str());
             ::symlink(elsewhere.c_str(), t.keyPath.c_str());
         },
         true, false},
        {"key made a FIFO", [](auto& t) { t.replaceByFifo(t.keyPath); }, true, false},
        {"key made a link to /dev/zero",
         [](auto& t) {
             ::unlink(t.keyPath.c_str());
             ::symlink("/dev/zero", t.keyPath.c_str());
         },
         true, false},
        {"configuration deleted", [](auto& t) { ::unlink(t.configPath.c_str()); }, false, true},
        {"configuration made a FIFO", [](auto& t) { t.replaceByFifo(t.configPath); }, false, true},
        {"directory deleted", [](auto& t) { std::filesystem::remove_all(t.shared); }, true, true},
        {"the host's whole folder deleted",
         [](auto& t) { std::filesystem::remove_all(t.temp / "korvane"); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Built before the change, so it already holds the configuration's text when the file
        // goes.
        SharedFileKeeper keeper(shared, key, fileManager);
        c.change(*this);
        const SharedFileKeeper::Outcome outcome = keeper.check();
        EXPECT_TRUE(outcome.problems.empty());
        EXPECT_EQ(outcome.restoredKey, c.keyBack);
        EXPECT_EQ(outcome.restoredConfig, c.configBack);
        // Checked in every case, the unchanged one included: whatever was done, the same bytes and
        // modes must stand at the end.
        EXPECT_EQ(readText(keyPath), key);
        EXPECT_EQ(Testing::modeOf(keyPath), 0600u);
        EXPECT_EQ(readText(configPath), configText);
        EXPECT_EQ(Testing::modeOf(shared), 0700u);
        // A second look finds nothing left to do.
        EXPECT_FALSE(keeper.check().restoredAny());
    }
}

// The lock holds nothing: what stands at its place is cleared so that writers can lock again,
// without opening it, following it, or losing what a folder there holds.
TEST_F(SharedFileKeeperTest, ClearsWhatStandsAtTheLocksPlaceAndLeavesALockFileAlone) {
    const std::string lock = lockPathOf(shared);
    struct Case {
        const char* what;
        std::function<void(SharedFileKeeperTest&)> make;
        // Searched for right behind the lock's path. An empty text asks only that the path is
        // named; " by a lock file" also asks for what took its place; nullopt means nothing may be
        // reported.
        std::optional<std::string> cleared;  // what the keeper says, after the lock's path
        bool lockIsAFile;
    };
    // After a folder is cleared no lock file stands there, hence false: the keeper leaves the name
    // free and the next writer makes the file. A FIFO or a link is replaced by one at once, hence
    // true.
    const Case cases[] = {
        {"no lock yet", [](auto&) {}, std::nullopt, false},
        {"a lock file", [&](auto&) { writeText(lock, ""); }, std::nullopt, true},
        {"a FIFO", [&](auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, " by a lock file",
         true},
        {"a link to a file of the user's",
         [&](auto& t) {
             ASSERT_EQ(::symlink(t.temp.write("mine", "the user's").c_str(), lock.c_str()), 0);
         },
         " by a lock file", true},
        {"an empty folder", [&](auto&) { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }, "", false},
        {"a folder with a file and a link out",
         [&](auto& t) {
             ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0);
             writeText(lock + "/inside", "kept");
             // A link out of the folder, to show that moving it aside neither follows the link nor
             // touches its target.
             ASSERT_EQ(
                 ::symlink(t.temp.write("mine", "the user's").c_str(), (lock + "/out").c_str()), 0);
         },
         " aside to " + lock + ".aside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        SharedFileKeeper keeper(shared, key, fileManager);
        c.make(*this);
        const SharedFileKeeper::Outcome outcome = keeper.check();
        EXPECT_TRUE(outcome.problems.empty());
        // Clearing the lock is reported in clearedLock alone; it does not count as a shared file
        // put back.
        EXPECT_FALSE(outcome.restoredAny());
        ASSERT_EQ(outcome.clearedLock.has_value(), c.cleared.has_value());
        if (c.cleared) {
            EXPECT_NE(outcome.clearedLock->find(lock + *c.cleared), std::string::npos)
                << *outcome.clearedLock;
        }
        // lstat, because stat would follow a link left at this place and take the user's file for
        // a lock file.
        struct stat entry {};
        EXPECT_EQ(::lstat(lock.c_str(), &entry) == 0 && S_ISREG(entry.st_mode), c.lockIsAFile);
        // By now either nothing or a regular file stands there, and the keeper leaves both alone.
        EXPECT_FALSE(keeper.check().clearedLock);
    }
    // The folder moved aside is whole, and what its link points to untouched.
    EXPECT_EQ(readText(lock + ".aside/inside"), "kept");
    // These checks rely on the folder case being the last of the table: another start() would
    // delete temp/korvane and the folder moved aside with it. `mine` lies outside that folder and
    // outlives every start().
    EXPECT_EQ(readText(lock + ".aside/out"), "the user's");
    EXPECT_EQ(readText(temp / "mine"), "the user's");
}

TEST_F(SharedFileKeeperTest, AConfigurationThatReadsIsTheUsersAndIsWhatComesBack) {
    SharedFileKeeper keeper(shared, key, fileManager);
    const std::string edited = otherConfiguration();
    ASSERT_NE(edited, configText);
    writeText(configPath, edited);
    // This call does more than find nothing to do: it makes the keeper remember the edited text.
    // Without it the deletion below would bring back the text read at construction.
    EXPECT_FALSE(keeper.check().restoredAny());
    EXPECT_EQ(readText(configPath), edited);

    ::unlink(configPath.c_str());
    EXPECT_TRUE(keeper.check().restoredConfig);
    EXPECT_EQ(readText(configPath), edited);
}

TEST_F(SharedFileKeeperTest, AConfigurationBeingWrittenByHandIsLeftAlone) {
    SharedFileKeeper keeper(shared, key, fileManager);
    const std::string halfDone = "{\"apps\": [";
    // It does not read, so check() neither overwrites the file nor takes its text as the one to
    // put back.
    writeText(configPath, halfDone);
    EXPECT_FALSE(keeper.check().restoredAny());
    EXPECT_EQ(readText(configPath), halfDone);

    // Given up on: the last one that read comes back.
    ::unlink(configPath.c_str());
    EXPECT_TRUE(keeper.check().restoredConfig);
    // configText is what the constructor read; the half-written text seen in between has not
    // displaced it.
    EXPECT_EQ(readText(configPath), configText);
}

}  // namespace
}  // namespace KorvaneHost
