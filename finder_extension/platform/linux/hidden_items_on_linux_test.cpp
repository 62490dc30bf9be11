// SPDX-License-Identifier: MIT
// The menu request's hidden-item answers on real folders: what a folder scan and a selection
// report, and the whole context the planner is given, for each kind of folder and menu.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finder_extension/platform/linux/linux_file_system.h"
#include "finder_extension/platform/linux/testing/settled_stamps.h"
#include "finder_extension/platform/sim/sim_platform.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/testing/temporary_directory.h"

namespace FinderMenuKit {
// Failures name the fields, not the bytes.
void PrintTo(const FinderMenuContext& context, std::ostream* out) {
    *out << "{surface " << static_cast<int>(context.surface) << ", " << context.selectedPaths.size()
         << " selected, target " << context.targetPath.value_or("none") << ", host "
         << context.hostIsRunning << ", option " << context.holdsOption << ", selection hidden "
         << context.selectionContainsHidden << ", container hidden "
         << context.containerHasHiddenItems << "}";
}
}  // namespace FinderMenuKit

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::FinderMenuContext;
using FinderMenuKit::Testing::TemporaryDirectory;
using Surface = FinderMenuContext::Surface;

// Real folders through the Linux platform; the extension's own files and the volumes stay
// simulated, so that nothing outside the test's folder is read.
class LinuxFoldersSimulatedHome final : public FileSystem {
  public:
    explicit LinuxFoldersSimulatedHome(std::shared_ptr<Sim::SimFileSystem> sim)
        : sim_(std::move(sim)) {}

    ResourceFlag isDirectory(const FileURL& url) override { return linux_.isDirectory(url); }
    ResourceFlag isHidden(const FileURL& url) override { return linux_.isHidden(url); }
    std::optional<std::vector<FileURL>> contentsOfDirectory(const FileURL& folder) override {
        return linux_.contentsOfDirectory(folder);
    }
    bool scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) override {
        return linux_.scanDirectory(folder, [&](std::string_view name, ResourceFlag hidden) {
            // By the first entry that is no dot-file the folder is open and its list read.
            if (duringNextScan_ && !name.starts_with("."))
                std::exchange(duringNextScan_, {})();
            return visit(name, hidden);
        });
    }
    std::optional<std::vector<FileURL>> mountedVolumeURLs() override {
        return sim_->mountedVolumeURLs();
    }
    std::string homeDirectory() override { return sim_->homeDirectory(); }
    std::optional<std::string> readFile(const std::string& path) override {
        return sim_->readFile(path);
    }
    std::optional<FileIdentity> fileIdentity(const std::string& path) override {
        return sim_->fileIdentity(path);
    }
    std::optional<FolderStamps> folderStamps(const FileURL& folder) override {
        return linux_.folderStamps(folder);
    }

    // Runs `change` part way through the next scan.
    void duringNextScan(std::function<void()> change) { duringNextScan_ = std::move(change); }

  private:
    LinuxFileSystem linux_;
    std::shared_ptr<Sim::SimFileSystem> sim_;
    std::function<void()> duringNextScan_;
};

// The folder check as it was written before it streamed: the whole listing first, then the
// is-hidden value of every entry that is no dot-file.
bool listedThenAskedHasHiddenItems(FileSystem& files, const FileURL& folder) {
    const auto entries = files.contentsOfDirectory(folder);
    if (!entries)
        return true;
    for (const auto& entry : *entries) {
        if (!entry.lastPathComponent().starts_with(".") &&
            files.isHidden(entry) == ResourceFlag::yes)
            return true;
    }
    return false;
}

// `count` names of a few empty files: links cost the file system less than as many files (and a
// file takes at most 65,000 of them on some file systems).
void makeEntries(const std::string& folder, int count) {
    constexpr int kLinksPerFile = 50000;
    std::string file;
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/entry-" + std::to_string(i);
        if (i % kLinksPerFile == 0) {
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << path;
            ::close(fd);
            file = path;
        } else {
            ASSERT_EQ(::link(file.c_str(), path.c_str()), 0) << path;
        }
    }
}

class HiddenItemsOnLinuxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim_.workspace->setRunningCount(
            std::string(FinderMenuKit::FinderMenuContract::hostBundleID), 1);
        Platform platform = sim_.platform();
        files_ = std::make_shared<LinuxFoldersSimulatedHome>(sim_.fileSystem);
        platform.fileSystem = files_;
        delegate_ = std::make_unique<FinderSyncDelegate>(platform);
        sim_.mainQueue->runUntilIdle();
    }

    struct Expected {
        bool selectionHidden;
        bool containerHidden;
    };

    // Every menu kind on `folder`, with nothing and with `selected` selected, gives exactly the
    // context these flags describe (the container's only without a selection); the scan agrees
    // with the listing it replaced.
    void expectContexts(const std::string& folder, const std::optional<std::string>& selected,
                        Expected expected) {
        const FileURL target = FileURL::fromPath(folder, true);
        EXPECT_EQ(listedThenAskedHasHiddenItems(*files_, target), expected.containerHidden);
        const std::pair<MenuKind, Surface> kinds[] = {{0, Surface::items},
                                                      {1, Surface::container},
                                                      {2, Surface::sidebar},
                                                      {3, Surface::toolbar},
                                                      {7, Surface::items}};
        std::vector<std::optional<std::string>> selections = {std::nullopt};
        if (selected)
            selections.push_back(folder + "/" + *selected);
        for (const auto& [kind, surface] : kinds) {
            for (const auto& path : selections) {
                SCOPED_TRACE("kind " + std::to_string(kind) + (path ? " with " + *path : ""));
                std::vector<FileURL> urls;
                if (path)
                    urls.push_back(FileURL::fromPath(*path, false));
                sim_.finderController->setTarget(target);
                sim_.finderController->setSelection(urls);
                const FinderMenuContext context =
                    delegate_->makeContext(kind, delegate_->currentSelection());
                FinderMenuContext want;
                want.surface = surface;
                if (path)
                    want.selectedPaths = {*path};
                want.targetPath = folder;
                want.hostIsRunning = true;
                want.holdsOption = false;
                want.selectionContainsHidden = path && expected.selectionHidden;
                // A menu with a selection never offers the folder's hidden items, so it does
                // not look for them.
                want.containerHasHiddenItems = !path && expected.containerHidden;
                EXPECT_EQ(context, want);
            }
        }
    }

    TemporaryDirectory dir_;
    Sim::SimPlatform sim_;
    std::shared_ptr<LinuxFoldersSimulatedHome> files_;
    std::unique_ptr<FinderSyncDelegate> delegate_;
};

TEST_F(HiddenItemsOnLinuxTest, FoldersOfEveryKindGiveTheHiddenItemRulesAnswers) {
    dir_.makeDirectory("empty");
    dir_.write("dots/.profile", "");
    dir_.makeDirectory("dots/.git");
    dir_.write("dots/.hidden", ".profile\n");
    dir_.write("present/a", "");
    dir_.write("present/b", "");
    dir_.write("present/.hidden", "ghost\nb\n");
    dir_.write("absent/a", "");
    dir_.write("absent/.hidden", "ghost\n\nother\n");
    dir_.write("crlf/a", "");
    dir_.write("crlf/b", "");
    dir_.write("crlf/.hidden", "b\r\n");
    dir_.write("pipe/a", "");
    ASSERT_EQ(::mkfifo((dir_ / "pipe/.hidden").c_str(), 0600), 0);
    dir_.write("linked/a", "");
    dir_.write("names", "a\n");
    std::filesystem::create_symlink(dir_ / "names", dir_ / "linked/.hidden");
    dir_.write("too-large/a", "");
    dir_.write("too-large/.hidden", "a\n" + std::string(KorvaneLinux::HiddenFile::maxBytes, '\n'));

    struct Case {
        const char* folder;
        std::optional<std::string> selected;
        Expected expected;
    };
    const Case cases[] = {
        {"empty", std::nullopt, {false, false}},
        {"dots", ".profile", {true, false}},  // a selected dot-file is hidden
        {"present", "b", {true, true}},
        {"present", "a", {false, true}},
        {"absent", "a", {false, false}},
        {"crlf", "b", {true, true}},
        {"pipe", "a", {false, false}},  // no list, and no wait for a writer
        {"linked", "a", {true, true}},
        {"too-large", "a", {false, false}},
        {"missing", std::nullopt, {false, true}},  // cannot be listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        expectContexts(dir_ / c.folder, c.selected, c.expected);
    }
}

TEST_F(HiddenItemsOnLinuxTest, AFolderThatCannotBeReadMayHoldHiddenItems) {
    dir_.write("sealed/a", "");
    ASSERT_EQ(::chmod((dir_ / "sealed").c_str(), 0), 0);
    if (::geteuid() != 0) {
        expectContexts(dir_ / "sealed", "a", {false, true});
    } else {
        // Root reads every folder: the requests are made by a child that has given root up.
        EXPECT_EXIT(
            {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(2);
                expectContexts(dir_ / "sealed", "a", {false, true});
                ::_exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    ::chmod((dir_ / "sealed").c_str(), 0755);
}

// The answer a menu remembers for a folder against a fresh scan by a file system that has seen
// nothing before, after every kind of change. Each case starts from a folder whose stamps are
// settled, asks once (which is remembered), changes the folder and asks again; the "within a
// tick" cases ask between two changes made at once, when the stamps cannot yet be trusted, and
// the "during the scan" cases make a second change while the question's scan reads the folder.
TEST_F(HiddenItemsOnLinuxTest, ARememberedAnswerAlwaysEqualsAFreshScan) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* hiddenList;  // nullptr for none
        std::function<void(const std::string& folder)> change;
        // A second change made right after the question that follows the first.
        std::function<void(const std::string& folder)> thenAtOnce;
    };
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
    };
    const Case cases[] = {
        {"dot-file added", "ghost\n", [&](auto& f) { write(f + "/.new", ""); }, nullptr},
        {"dot-file removed", "a\n", [](auto& f) { fs::remove(f + "/.dot"); }, nullptr},
        {"dot-file renamed to a listed name", "x\n",
         [](auto& f) { fs::rename(f + "/.dot", f + "/x"); }, nullptr},
        {"entry added under a listed name", "x\n", [&](auto& f) { write(f + "/x", ""); }, nullptr},
        {"listed entry removed", "a\n", [](auto& f) { fs::remove(f + "/a"); }, nullptr},
        {"listed entry renamed", "a\n", [](auto& f) { fs::rename(f + "/a", f + "/c"); }, nullptr},
        {"list edited in place, as many bytes", "x\n",
         [&](auto& f) { write(f + "/.hidden", "a\n"); }, nullptr},
        {"list replaced", "x\n",
         [&](auto& f) {
             write(f + "/.hidden.new", "b\n");
             fs::rename(f + "/.hidden.new", f + "/.hidden");
         },
         nullptr},
        {"list removed", "a\n", [](auto& f) { fs::remove(f + "/.hidden"); }, nullptr},
        {"list made", nullptr, [&](auto& f) { write(f + "/.hidden", "b\n"); }, nullptr},
        {"list edited twice within a tick", "x\n", [&](auto& f) { write(f + "/.hidden", "a\n"); },
         [&](auto& f) { write(f + "/.hidden", "x\n"); }},
        {"entry added and removed within a tick", "x\n", [&](auto& f) { write(f + "/x", ""); },
         [](auto& f) { fs::remove(f + "/x"); }},
        {"entry renamed twice within a tick", "a\n",
         [](auto& f) { fs::rename(f + "/a", f + "/c"); },
         [](auto& f) { fs::rename(f + "/c", f + "/a"); }},
        {"list edited during the scan", "x\n",
         [&](const std::string& f) {
             write(f + "/.new", "");
             files_->duringNextScan([&write, f] { write(f + "/.hidden", "a\n"); });
         },
         nullptr},
        {"folder swapped by rename during the scan", "x\n",
         [&](const std::string& f) {
             write(f + "/.new", "");
             fs::create_directory(f + ".other");
             for (const char* entry : {"a", "b", ".hidden"})
                 write(f + ".other/" + entry, entry[0] == '.' ? "b\n" : "");
             files_->duringNextScan([f] {
                 fs::rename(f, f + ".old");
                 fs::rename(f + ".other", f);
             });
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir_.makeDirectory(c.name);
        for (const char* entry : {"a", "b", ".dot"})
            write(folder + "/" + entry, "");
        if (c.hiddenList)
            write(folder + "/.hidden", c.hiddenList);
        Testing::waitUntilSettled({folder, folder + "/.hidden"});

        const FileURL url = FileURL::fromPath(folder, true);
        const auto fresh = [&] {
            LinuxFileSystem files;
            return listedThenAskedHasHiddenItems(files, url);
        };
        EXPECT_EQ(delegate_->folderHasHiddenItems(url), fresh());
        const std::size_t scans = delegate_->folderAnswers().scanCount();
        EXPECT_EQ(delegate_->folderHasHiddenItems(url), fresh());
        EXPECT_EQ(delegate_->folderAnswers().scanCount(), scans) << "a settled folder is kept";

        c.change(folder);
        // Asked first: its scan may change the folder.
        const bool answered = delegate_->folderHasHiddenItems(url);
        EXPECT_EQ(answered, fresh());
        if (c.thenAtOnce) {
            c.thenAtOnce(folder);
            EXPECT_EQ(delegate_->folderHasHiddenItems(url), fresh());
        }
        Testing::waitUntilSettled({folder, folder + "/.hidden"});
        EXPECT_EQ(delegate_->folderHasHiddenItems(url), fresh());
    }
}

// More folders than the answers are kept for: each is still answered right.
TEST_F(HiddenItemsOnLinuxTest, AnswersStayRightPastTheNumberOfFoldersKept) {
    constexpr int kFolders = 80;
    for (int i = 0; i < kFolders; ++i) {
        dir_.write("f" + std::to_string(i) + "/a", "");
        dir_.write("f" + std::to_string(i) + "/.hidden", i % 2 == 0 ? "a\n" : "ghost\n");
    }
    Testing::waitUntilSettled({dir_ / "f79", dir_ / "f79/.hidden"});
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kFolders; ++i) {
            const std::string folder = dir_ / ("f" + std::to_string(i));
            EXPECT_EQ(delegate_->folderHasHiddenItems(FileURL::fromPath(folder, true)), i % 2 == 0)
                << folder;
        }
    }
}

// A hundred thousand entries, the list naming none of them and then the last one made: the
// first request scans them all, the very next one sees the new list.
TEST_F(HiddenItemsOnLinuxTest, AHundredThousandEntriesAndAListThatChangesBetweenRequests) {
    const std::string folder = dir_.makeDirectory("large");
    makeEntries(folder, 100000);
    dir_.write("large/.hidden", "ghost\n");
    expectContexts(folder, "entry-99999", {false, false});

    dir_.write("large/.hidden", "ghost\nentry-99999\n");
    expectContexts(folder, "entry-99999", {true, true});

    std::filesystem::remove(dir_ / "large/.hidden");
    expectContexts(folder, "entry-99999", {false, false});
}

}  // namespace
}  // namespace KorvaneFinderSync
