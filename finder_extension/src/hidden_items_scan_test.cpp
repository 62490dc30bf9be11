// The folder-background check reads a folder once, entry by entry, and ends at the first hidden
// entry that is no dot-file.

#include <gtest/gtest.h>

#include "finder_extension/src/testing/extension_test_support.h"

namespace KorvaneFinderSync {
namespace {

using Testing::folder;

class HiddenItemsScanTest : public ::testing::Test, public Testing::ExtensionFixture {
  protected:
    void SetUp() override {
        setHostRunning(true);
        start();
    }

    // A folder of `count` entries, a dot-file first; `flagged` (when given) carries the hidden
    // flag.
    void makeFolder(const std::string& path, int count, std::optional<int> flagged) {
        sim.fileSystem->writeFile(path + "/.DS_Store");
        for (int i = 0; i < count; ++i)
            sim.fileSystem->writeFile(path + "/f" + std::to_string(i), "", flagged == i);
    }

    struct Scan {
        bool hasHiddenItems;
        std::size_t entriesRead;
        std::size_t singleQueries;
    };
    Scan scan(const std::string& path) {
        sim.finderController->setTarget(folder(path));
        select({});
        const auto read = sim.fileSystem->scannedEntryCount();
        const auto asked = sim.fileSystem->isHiddenQueryCount();
        const bool hidden =
            delegate->makeContext(1, delegate->currentSelection()).containerHasHiddenItems;
        return {hidden, sim.fileSystem->scannedEntryCount() - read,
                sim.fileSystem->isHiddenQueryCount() - asked};
    }
};

TEST_F(HiddenItemsScanTest, ReadsUpToTheFirstHiddenEntryAndNoFurther) {
    makeFolder("/early", 1000, 2);
    makeFolder("/none", 1000, std::nullopt);
    makeFolder("/last", 1000, 999);
    struct Case {
        const char* folder;
        bool hidden;
        std::size_t entriesRead;
    };
    for (const auto& c :
         {Case{"/early", true, 4}, Case{"/none", false, 1001}, Case{"/last", true, 1001}}) {
        SCOPED_TRACE(c.folder);
        const Scan result = scan(c.folder);
        EXPECT_EQ(result.hasHiddenItems, c.hidden);
        EXPECT_EQ(result.entriesRead, c.entriesRead);
        // Each entry's value comes with the entry: nothing is asked about one entry at a time.
        EXPECT_EQ(result.singleQueries, 0u);
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
