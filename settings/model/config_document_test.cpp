// SPDX-License-Identifier: MIT
#include "settings/model/config_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/shared_state/config_save.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/testing/fake_file_manager.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::FinderActionID;
using FinderMenuKit::FinderMenuConfig;
using FinderMenuKit::Testing::TemporaryDirectory;

// Drives one configuration document through reading, saving, refusal and recovery against real
// files in a temporary folder. The document's saver writes to disk and counts its calls in
// `saves`, which separates a save refused beforehand from one that reached the writer. Each test
// calls `reload` before it saves or starts over, because that call sets the state a save depends
// on. The checks then compare three things: the text on disk, the configuration the document holds
// and the outcome it returned.
class ConfigDocumentTest : public ::testing::Test {
  protected:
    // Declared first because the paths below are built from it and members initialise in order; it
    // is also destroyed last, after the document that works inside it.
    TemporaryDirectory home;
    std::string shared = home / "shared";
    std::string file = shared + "/finder-menu.json";
    FinderMenuKit::Testing::FakeFileManager files =
        FinderMenuKit::Testing::FakeFileManager::typical();
    int saves = 0;
    // The host's own write, without the bus.
    ConfigDocument document{shared, [this](const FinderMenuConfig& config) {
                                // Counted before the write, so an attempt that fails still counts.
                                ++saves;
                                return KorvaneHost::writeConfigDocument(shared, config);
                            }};

    std::string fileText() { return FinderMenuKit::Testing::readText(file); }
};

TEST_F(ConfigDocumentTest, AMissingFileGivesTheResetConfigurationAndASaveWritesItWhole) {
    document.reload(files);
    ASSERT_EQ(document.state(), ConfigDocument::State::missing);
    ASSERT_TRUE(document.config());
    // The five folders come from the fake file manager, since there is no file to read them from.
    EXPECT_EQ(document.config()->directories.size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before a change";

    FinderMenuConfig changed = *document.config();
    changed.setEnabled(false, FinderActionID::copyPath);
    EXPECT_TRUE(document.save(changed).ok());
    // Parsing the file and comparing all of it shows that the rest of the configuration was
    // written along with the one changed switch.
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(fileText()), changed);
    struct stat info {};
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 040700 for a directory becomes
    // 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the shared directory is made private";

    document.reload(files);
    EXPECT_EQ(document.state(), ConfigDocument::State::loaded);
    EXPECT_EQ(document.config(), changed);
}

// The command line adds a folder while the window is open: the window's save, made from what it
// read before, would take that folder away again.
TEST_F(ConfigDocumentTest, ASaveThatWouldUndoAnotherProgramsChangeIsRefusedAndChangesNothing) {
    document.reload(files);
    FinderMenuConfig windowEdit = *document.config();
    windowEdit.setEnabled(false, FinderActionID::copyPath);
    ASSERT_TRUE(document.save(windowEdit).ok());
    // Its own save is no one else's change.
    EXPECT_FALSE(document.changedElsewhere());

    FinderMenuConfig elsewhere = windowEdit;
    elsewhere.directories.pop_back();
    // Goes round the document and its saver, so neither the document's stamp nor `saves` follows
    // this write.
    ASSERT_TRUE(KorvaneHost::saveConfig(shared, elsewhere).ok());
    const std::string written = fileText();
    EXPECT_TRUE(document.changedElsewhere());

    // `windowEdit` still lists the folder that `elsewhere` dropped, so writing it would bring that
    // folder back.
    windowEdit.setEnabled(false, FinderActionID::copyFileName);
    const auto refused = document.save(windowEdit);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.reason().find("another program changed the configuration file"),
              std::string::npos)
        << refused.reason();
    EXPECT_EQ(fileText(), written);
    // Still the one call from the first save: the refusal came before the saver was reached.
    EXPECT_EQ(saves, 1);

    // Read again, the window saves on top of the other change.
    document.reload(files);
    EXPECT_FALSE(document.changedElsewhere());
    // Starting from the configuration just read keeps the other program's removal; reusing
    // `windowEdit` here would undo it.
    FinderMenuConfig again = *document.config();
    again.setEnabled(false, FinderActionID::copyFileName);
    EXPECT_TRUE(document.save(again).ok());
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(fileText()), again);
}

TEST_F(ConfigDocumentTest, AFileThatDoesNotReadIsNeverOverwrittenUntilTheUserStartsOver) {
    // The text breaks off inside a literal, so it is not valid JSON.
    const std::string damaged = "{\"isEnabled\": tru";
    home.write("shared/finder-menu.json", damaged);
    document.reload(files);
    ASSERT_EQ(document.state(), ConfigDocument::State::unreadable);
    EXPECT_FALSE(document.config());
    EXPECT_NE(document.problem().find("finder-menu.json"), std::string::npos);

    // The configuration offered is a good one; it is the state of the file that blocks the save,
    // before the saver is called.
    EXPECT_FALSE(document.save(FinderMenuConfig::defaultConfiguration()).ok());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(fileText(), damaged);

    const auto recovery = document.startFromDefaults(files);
    ASSERT_TRUE(recovery.saved.ok()) << recovery.saved.reason();
    // Comparing the optional itself also fails when no copy was kept, so the dereference on the
    // next line has a value.
    ASSERT_EQ(recovery.keptCopy, file + ".unreadable");
    EXPECT_EQ(FinderMenuKit::Testing::readText(*recovery.keptCopy), damaged);
    const FinderMenuConfig fresh = FinderMenuKit::ConfigFile::read(fileText());
    // The document already holds what was written, with no further `reload`.
    EXPECT_EQ(document.config(), fresh);
    EXPECT_EQ(fresh.directories.size(), 5u);
    EXPECT_FALSE(FinderMenuKit::isEnabled(fresh, FinderActionID::directDelete));
}

TEST_F(ConfigDocumentTest, AnEarlierKeptCopyIsNotReplacedByTheNextOne) {
    // The plain name is taken before recovery starts, so the next copy has to move on to the
    // suffix `-2`.
    home.write("shared/finder-menu.json.unreadable", "first");
    home.write("shared/finder-menu.json", "second");
    document.reload(files);
    const auto recovery = document.startFromDefaults(files);
    ASSERT_EQ(recovery.keptCopy, file + ".unreadable-2");
    EXPECT_EQ(FinderMenuKit::Testing::readText(file + ".unreadable"), "first");
    EXPECT_EQ(FinderMenuKit::Testing::readText(*recovery.keptCopy), "second");
}

TEST_F(ConfigDocumentTest, AFailedSaveLeavesTheFileAndTheDocumentAsTheyWere) {
    document.reload(files);
    const FinderMenuConfig saved = *document.config();
    ASSERT_TRUE(document.save(saved).ok());
    const std::string before = fileText();
    // A second document on the same folder, with a saver that always fails. It needs its own
    // `reload`, as it shares no state with the first.
    ConfigDocument refusing(
        shared, [](const FinderMenuConfig&) { return KorvaneLinux::Status::failure("disk full"); });
    refusing.reload(files);
    FinderMenuConfig changed = saved;
    changed.apps.clear();
    changed.setEnabled(true, FinderActionID::openWith);
    EXPECT_EQ(refusing.save(changed).reason(), "disk full");
    EXPECT_EQ(refusing.config(), saved);
    EXPECT_EQ(fileText(), before);
}

// The window is told what stands at the lock's place, at once, and keeps what it had.
TEST_F(ConfigDocumentTest, ALockThatIsNoFileIsNamedInTheRefusal) {
    document.reload(files);
    const FinderMenuConfig saved = *document.config();
    ASSERT_TRUE(document.save(saved).ok());
    const std::string lock = shared + "/finder-menu.lock";
    ::unlink(lock.c_str());
    // `mkfifo` fails on a name that exists, hence the `unlink` before it. Opening a pipe can block
    // until the other end is opened, so waiting on this one could hang the window.
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    const std::string before = fileText();
    FinderMenuConfig changed = saved;
    changed.setEnabled(true, FinderActionID::openWith);

    const auto refused = document.save(changed);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.reason().starts_with(lock + " is a named pipe (FIFO), not a lock file"))
        << refused.reason();
    EXPECT_EQ(document.config(), saved);
    EXPECT_EQ(fileText(), before);
    // Only the first save counts; without the lock the saver is not called.
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace KorvaneSettings
