// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "finder_extension/platform/file_system.h"

namespace KorvaneFinderSync::Sim {

// An in-memory file tree with mounted volumes, whose queries can be made to fail per path.
// A path that is not in the tree reads as a failure, as a missing file does on the platform.
// An entry is hidden when its name begins with ".", when it carries the hidden flag, or when its
// folder's ".hidden" file lists its name on a line of its own.
class SimFileSystem : public FileSystem {
  public:
    explicit SimFileSystem(std::string home);

    ResourceFlag isDirectory(const FileURL& url) override;
    ResourceFlag isHidden(const FileURL& url) override;
    std::optional<std::vector<FileURL>> contentsOfDirectory(const FileURL& folder) override;
    // Each entry's is-hidden value is what isHidden() gives for it, failures included.
    bool scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) override;
    std::optional<std::vector<FileURL>> mountedVolumeURLs() override;
    std::string homeDirectory() override;
    std::optional<std::string> readFile(const std::string& path) override;
    // Every write gives the file a new identity, as a real write changes its times.
    std::optional<FileIdentity> fileIdentity(const std::string& path) override;
    // Every folder is stamped with the tick of the latest change to the simulated tree (a
    // failure or absence set included). The simulated clock stands still until passTime().
    std::optional<FolderStamps> folderStamps(const FileURL& folder) override;
    static constexpr std::int64_t tickNs = 1'000'000;
    void passTime(std::int64_t ns);

    // Adds or replaces an entry; missing parent folders are added too. Listings keep the order
    // in which entries were first added.
    void writeFile(const std::string& path, std::string contents = {}, bool hiddenFlag = false);
    void addDirectory(const std::string& path, bool hiddenFlag = false);
    void remove(const std::string& path);
    // Moves the entry and everything under it, replacing whatever stood at `to`; what moves
    // keeps its identity, as a rename within one file system does.
    void rename(const std::string& from, const std::string& to);

    enum class Query { isDirectory, isHidden, listing, read };
    void setFailing(Query query, const std::string& path, bool failing = true);
    // A resource value the platform does not report for this path.
    void setAbsent(Query query, const std::string& path);

    void addVolume(const FileURL& root, bool hidden = false);
    void removeVolume(const FileURL& root);
    void setVolumeListingFails(bool fails);

    std::size_t isHiddenQueryCount() const;
    // How many entries scans have handed over, all scans together.
    std::size_t scannedEntryCount() const;
    // How often the file at the path was read, successfully or not.
    std::size_t readCount(const std::string& path) const;

  private:
    struct Node {
        bool isDirectory = false;
        bool hiddenFlag = false;
        std::string contents;
        std::size_t order = 0;
        std::uint64_t version = 0;  // one more with every write
    };
    void addParents(const std::string& path);
    void changed();  // under the lock
    void put(const std::string& path, Node node);
    // The children of a listable folder in listing order, or nothing.
    std::optional<std::vector<std::pair<std::string, const Node*>>> childrenOf(
        const std::string& folder) const;
    ResourceFlag hiddenFlagOf(const std::string& path, const Node& node) const;
    bool listedAsHidden(const std::string& path) const;
    std::optional<FileIdentity> identityOf(const std::string& path) const;
    static bool listed(const std::map<Query, std::set<std::string>>& table, Query query,
                       const std::string& path);

    mutable std::mutex mutex_;
    std::string home_;
    std::map<std::string, Node> nodes_;
    std::size_t nextOrder_ = 0;
    std::map<Query, std::set<std::string>> failing_;
    std::map<Query, std::set<std::string>> absent_;
    std::vector<std::pair<FileURL, bool>> volumes_;
    bool volumeListingFails_ = false;
    std::size_t isHiddenQueries_ = 0;
    std::size_t scannedEntries_ = 0;
    std::uint64_t nextVersion_ = 0;
    std::int64_t nowNs_ = 1'000'000'000'000'000'000;
    std::int64_t changedAtNs_ = 0;
    std::map<std::string, std::size_t> reads_;
};

}  // namespace KorvaneFinderSync::Sim
