// SPDX-License-Identifier: MIT
#include "host/shared_state/shared_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/shared_state/private_files.h"
#include "host/src/testing/file_facts.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;
using FinderMenuKit::Testing::writeText;
using Testing::modeOf;

// The home folder of a test user, with nothing in its standard places.
class NoFolders : public FinderMenuKit::FileManagerService {
  public:
    explicit NoFolders(std::string home) : home_(std::move(home)) {}
    std::vector<std::string> locations(FinderMenuKit::StandardUserFolder) override { return {}; }
    bool fileExists(const std::string&) override { return false; }
    std::string displayName(const std::string& path) override { return path; }
    std::string homeDirectory() override { return home_; }

  private:
    std::string home_;
};

// Members are initialised in the order they are declared, so `temp` must stay first: the paths are
// built from it, and it is destroyed last, after everything that refers to it. Nothing here
// creates the shared directory; each test makes it with ensurePrivateDirectory() before using it.
class SharedFilesTest : public ::testing::Test {
  protected:
    TemporaryDirectory temp;
    // The result ends in "/", which is why the two file names below can be appended as they are.
    std::string shared = sharedDirectoryOf(temp / "korvane");
    std::string keyPath = shared + "finder-menu.key";
    std::string configPath = shared + "finder-menu.json";
    NoFolders fileManager{temp / "home"};
};

TEST_F(SharedFilesTest, MakesAPrivateDirectoryAndA32ByteKeyOnlyTheOwnerCanRead) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    auto outcome = ensureKey(shared);
    ASSERT_TRUE(outcome.ok()) << outcome.reason();
    EXPECT_TRUE(outcome->created);
    // The key is 32 raw bytes rather than printable text, so the file is compared with it byte for
    // byte and nothing such as a line end may be added to it.
    EXPECT_EQ(outcome->key.size(), 32u);
    EXPECT_EQ(readText(keyPath), outcome->key);
    EXPECT_EQ(modeOf(keyPath), 0600u);
    EXPECT_EQ(modeOf(shared), 0700u);
    EXPECT_EQ(readKey(shared), outcome->key);
    // No temporary file is left beside the key.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SharedFilesTest, TightensADirectoryThatOthersCouldEnter) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    // 0755 lets the group and others list and enter the folder; the second
    // ensurePrivateDirectory() must repair a directory that already exists, not just set the mode
    // of one it creates.
    ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    EXPECT_EQ(modeOf(shared), 0700u);
}

TEST_F(SharedFilesTest, KeepsAnExistingKeyAndReplacesAnEmptyOne) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    // These 19 characters differ from the 32 bytes of a generated key, so the test fails if
    // ensureKey() ever starts to judge a key by its length.
    writeText(keyPath, "a key of any length");
    ::chmod(keyPath.c_str(), 0644);
    auto kept = ensureKey(shared);
    ASSERT_TRUE(kept.ok()) << kept.reason();
    EXPECT_EQ(kept->key, "a key of any length");
    EXPECT_FALSE(kept->created);
    // The 0644 set above is back to 0600 while the content stayed: ensureKey() tightens the mode
    // of a key it keeps.
    EXPECT_EQ(modeOf(keyPath), 0600u);

    // An empty file counts as no key, so this call reports `created` although the file was already
    // there.
    writeText(keyPath, "");
    auto replaced = ensureKey(shared);
    ASSERT_TRUE(replaced.ok()) << replaced.reason();
    EXPECT_TRUE(replaced->created);
    EXPECT_EQ(replaced->key.size(), 32u);
    EXPECT_EQ(readText(keyPath), replaced->key);
}

TEST_F(SharedFilesTest, NeitherFollowsNorReplacesAKeyFileThatIsALink) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    writeText(temp / "elsewhere", "not a key");
    // The link has a readable, non-empty target, so following it would make ensureKey() succeed
    // with "not a key" as the key. The failure shows that the link itself was noticed.
    ASSERT_EQ(::symlink((temp / "elsewhere").c_str(), keyPath.c_str()), 0);
    auto outcome = ensureKey(shared);
    ASSERT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.reason().empty());
    EXPECT_EQ(readText(temp / "elsewhere"), "not a key");
}

TEST_F(SharedFilesTest, WritesTheResetConfigurationWhenThereIsNone) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    ConfigOutcome created = ensureConfig(shared, fileManager);
    ASSERT_EQ(created.value().status, ConfigStatus::created);
    ASSERT_TRUE(created->config);
    EXPECT_EQ(created->config->directories.size(), 1u);  // the home folder, always listed
    // The returned configuration must equal what was written, so the file is parsed again and
    // compared as a whole.
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(readText(configPath)), *created->config);

    // The second call finds the file of the first and must load it instead of writing it again.
    ConfigOutcome loaded = ensureConfig(shared, fileManager);
    EXPECT_EQ(loaded.value().status, ConfigStatus::loaded);
    EXPECT_EQ(loaded.value().config, created->config);
}

TEST_F(SharedFilesTest, LeavesAConfigurationThatDoesNotReadUntouched) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    // The array and the object are never closed, so parsing fails. Replacing such a file by the
    // defaults would lose settings that the user could still repair by hand.
    const std::string damaged = "{\"isEnabled\": true, \"apps\": [";
    writeText(configPath, damaged);
    ConfigOutcome outcome = ensureConfig(shared, fileManager);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.reason().find("finder-menu.json"), std::string::npos);
    EXPECT_EQ(readText(configPath), damaged);
}

TEST_F(SharedFilesTest, SavingReplacesTheWholeFile) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    // The old content is 100,002 bytes. Writing over it in place without truncating would leave
    // old bytes behind any shorter document, and the result would no longer parse.
    writeText(configPath, std::string(100000, ' ') + "{}");
    auto config = FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    ASSERT_TRUE(saveConfig(shared, config).ok());
    EXPECT_EQ(FinderMenuKit::ConfigFile::read(readText(configPath)), config);
}

// The folder a link points to is another folder of the user's (their home, say): nothing of
// ours may land there, nor may its mode change.
TEST_F(SharedFilesTest, ASharedDirectoryThatIsALinkIsRefusedByEveryOperationAndNothingIsWritten) {
    const std::string other = temp.makeDirectory("other");
    ASSERT_EQ(::chmod(other.c_str(), 0755), 0);
    temp.write("other/finder-menu.key", "their own file");
    // With a trailing "/" the path means the folder behind a link, and symlink() cannot create a
    // link under such a name. The link is therefore made at the bare path, while the calls below
    // still use `shared` with its slash, as the host does.
    std::string bare = shared;
    bare.pop_back();
    // Creating the directory and removing it again leaves its parent in place, where the link can
    // then be made.
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(bare).ok());
    ASSERT_EQ(::rmdir(bare.c_str()), 0);
    ASSERT_EQ(::symlink(other.c_str(), bare.c_str()), 0);

    const auto refusal = [](const std::string& reason) {
        return reason.find("is a symbolic link, not a folder") != std::string::npos;
    };
    EXPECT_TRUE(refusal(ensureKey(shared).status().reason()));
    EXPECT_EQ(readKey(shared), std::nullopt);
    ConfigOutcome ensured = ensureConfig(shared, fileManager);
    ASSERT_FALSE(ensured.ok());
    EXPECT_TRUE(refusal(ensured.reason())) << ensured.reason();
    EXPECT_FALSE(loadConfig(shared).ok());
    auto saved = saveConfig(shared, FinderMenuKit::FinderMenuConfig::defaultConfiguration());
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(refusal(saved.reason())) << saved.reason();
    EXPECT_FALSE(PrivateFiles::ensurePrivateDirectory(shared).ok());

    // 0755 would have become 0700 if ensurePrivateDirectory() had worked through the link. The
    // single entry counted below is the key file written above, so no configuration, lock or
    // temporary file landed there.
    EXPECT_EQ(modeOf(other), 0755u);
    EXPECT_EQ(readText(other + "/finder-menu.key"), "their own file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SharedFilesTest, AConfigurationThatIsALinkIsNeitherReadNorWrittenThrough) {
    ASSERT_TRUE(PrivateFiles::ensurePrivateDirectory(shared).ok());
    // The target holds valid JSON, so the failure to load comes from the link and not from the
    // content.
    const std::string elsewhere = temp.write("elsewhere.json", "{}");
    ASSERT_EQ(::symlink(elsewhere.c_str(), configPath.c_str()), 0);
    ConfigOutcome loaded = loadConfig(shared);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.reason().find("symbolic link"), std::string::npos) << loaded.reason();
    // Saving replaces the link by a file of ours, and the link's target stays as it was.
    ASSERT_TRUE(saveConfig(shared, FinderMenuKit::FinderMenuConfig::defaultConfiguration()).ok());
    // An unchanged target shows that the new file took the place of the link, and the load that
    // follows shows that a regular file now stands there.
    EXPECT_EQ(readText(elsewhere), "{}");
    EXPECT_EQ(loadConfig(shared).value().status, ConfigStatus::loaded);
}

}  // namespace
}  // namespace KorvaneHost
