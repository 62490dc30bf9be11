// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_file_system.h"

#include <algorithm>

#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync::Sim {
namespace {

std::string parentOf(const std::string& path) {
    // A bare name hangs off the root: the simulated tree has no working directory.
    const std::string_view folder = FinderMenuKit::PosixPath::parent(path);
    return folder == "." ? "/" : std::string(folder);
}

}  // namespace

SimFileSystem::SimFileSystem(std::string home) : home_(std::move(home)) {
    // The root is made here because addParents() stops at "/" without looking it up. It takes
    // order 0.
    nodes_["/"] = Node{true, false, {}, nextOrder_++};
}

bool SimFileSystem::listed(const std::map<Query, std::set<std::string>>& table, Query query,
                           const std::string& path) {
    // Looked up with find, so a query nobody configured simply counts as not listed and the table
    // is left unchanged.
    const auto found = table.find(query);
    return found != table.end() && found->second.count(path) > 0;
}

ResourceFlag SimFileSystem::isDirectory(const FileURL& url) {
    std::lock_guard lock(mutex_);
    // Configured answers come before the tree: a path set both failing and absent reads as a
    // failure, and one set absent reads so even when it has no node.
    if (listed(failing_, Query::isDirectory, url.path()))
        return ResourceFlag::failure;
    if (listed(absent_, Query::isDirectory, url.path()))
        return ResourceFlag::absent;
    const auto node = nodes_.find(url.path());
    if (node == nodes_.end())
        return ResourceFlag::failure;
    return node->second.isDirectory ? ResourceFlag::yes : ResourceFlag::no;
}

// Expects the lock to be held. Both isHidden() and scanDirectory() get their answer here, which
// keeps the two in agreement for the same entry.
ResourceFlag SimFileSystem::hiddenFlagOf(const std::string& path, const Node& node) const {
    if (listed(failing_, Query::isHidden, path))
        return ResourceFlag::failure;
    if (listed(absent_, Query::isHidden, path))
        return ResourceFlag::absent;
    const bool dotName = FinderMenuKit::PosixPath::lastComponent(path).starts_with(".");
    return dotName || node.hiddenFlag || listedAsHidden(path) ? ResourceFlag::yes
                                                              : ResourceFlag::no;
}

bool SimFileSystem::listedAsHidden(const std::string& path) const {
    // The list is looked up beside the entry: for "/a/b" it is "/a/.hidden". A directory of that
    // name lists nothing.
    const auto list = nodes_.find(FinderMenuKit::PosixPath::joined(parentOf(path), ".hidden"));
    if (list == nodes_.end() || list->second.isDirectory)
        return false;
    const std::string_view name = FinderMenuKit::PosixPath::lastComponent(path);
    std::string_view rest = list->second.contents;
    while (!rest.empty()) {
        // The last line may lack a newline, where find gives npos; min turns that into the
        // remaining length. With "a\nbc", the first pass has end 1 and drops 2 characters, the
        // second has end 2 and drops min(3, 2) = 2, which ends the loop.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        // The whole line must match, so "ab" does not hide "a", and spaces around a name count as
        // part of it.
        if (rest.substr(0, end) == name)
            return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

ResourceFlag SimFileSystem::isHidden(const FileURL& url) {
    std::lock_guard lock(mutex_);
    // Counted before any outcome is known, so failed queries count too. Scans do not pass through
    // here and leave the count alone.
    ++isHiddenQueries_;
    // Tested here as well as in hiddenFlagOf(), which needs a node: a path outside the tree can
    // then still read as absent.
    if (listed(failing_, Query::isHidden, url.path()))
        return ResourceFlag::failure;
    if (listed(absent_, Query::isHidden, url.path()))
        return ResourceFlag::absent;
    const auto node = nodes_.find(url.path());
    if (node == nodes_.end())
        return ResourceFlag::failure;
    return hiddenFlagOf(url.path(), node->second);
}

// The pointers lead into nodes_, so they hold only while the caller keeps the lock; callers copy
// what they need before releasing it. An empty folder gives an empty list, not nullopt.
std::optional<std::vector<std::pair<std::string, const SimFileSystem::Node*>>>
SimFileSystem::childrenOf(const std::string& folder) const {
    if (listed(failing_, Query::listing, folder))
        return std::nullopt;
    const auto node = nodes_.find(folder);
    if (node == nodes_.end() || !node->second.isDirectory)
        return std::nullopt;
    std::vector<std::pair<std::string, const Node*>> children;
    for (const auto& [path, child] : nodes_) {
        // Only direct children match, since the immediate parent is compared. The root is left out
        // by name so that it cannot appear in its own listing.
        if (path != "/" && parentOf(path) == folder)
            children.emplace_back(path, &child);
    }
    // The map iterates by path, so the order of first adding has to be restored: "/b" added before
    // "/a" is listed first.
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    return children;
}

std::optional<std::vector<FileURL>> SimFileSystem::contentsOfDirectory(const FileURL& folder) {
    std::lock_guard lock(mutex_);
    const auto children = childrenOf(folder.path());
    if (!children)
        return std::nullopt;
    std::vector<FileURL> urls;
    for (const auto& [path, child] : *children)
        urls.push_back(FileURL::fromPath(path, child->isDirectory));
    return urls;
}

bool SimFileSystem::scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) {
    // Taken under the lock and handed over without it, so that the visitor may ask again.
    std::vector<std::pair<std::string, ResourceFlag>> entries;
    {
        std::lock_guard lock(mutex_);
        const auto children = childrenOf(folder.path());
        if (!children)
            return false;
        for (const auto& [path, child] : *children)
            entries.emplace_back(path, hiddenFlagOf(path, *child));
    }
    for (const auto& [path, hidden] : entries) {
        {
            // Held just for the counter and released before the visitor runs. The entry is counted
            // first, so a visitor that stops at the second of three leaves the count 2 higher.
            std::lock_guard lock(mutex_);
            ++scannedEntries_;
        }
        if (!visit(FinderMenuKit::PosixPath::lastComponent(path), hidden))
            break;
    }
    // A scan the visitor cut short still succeeds; false is kept for a folder that cannot be
    // listed.
    return true;
}

std::optional<std::vector<FileURL>> SimFileSystem::mountedVolumeURLs() {
    std::lock_guard lock(mutex_);
    if (volumeListingFails_)
        return std::nullopt;
    std::vector<FileURL> urls;
    for (const auto& [root, hidden] : volumes_) {
        if (!hidden)
            urls.push_back(root);
    }
    return urls;
}

std::string SimFileSystem::homeDirectory() {
    std::lock_guard lock(mutex_);
    return home_;
}

std::optional<std::string> SimFileSystem::readFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++reads_[path];
    if (listed(failing_, Query::read, path))
        return std::nullopt;
    const auto node = nodes_.find(path);
    if (node == nodes_.end() || node->second.isDirectory)
        return std::nullopt;
    return node->second.contents;
}

std::optional<FileIdentity> SimFileSystem::fileIdentity(const std::string& path) {
    std::lock_guard lock(mutex_);
    return identityOf(path);
}

// Takes no lock itself, because folderStamps() calls it with the mutex already held.
std::optional<FileIdentity> SimFileSystem::identityOf(const std::string& path) const {
    const auto node = nodes_.find(path);
    if (node == nodes_.end())
        return std::nullopt;
    // The version changes with each write while the order stays, so a rewrite of equal length
    // still gives a different identity.
    const auto version = static_cast<std::int64_t>(node->second.version);
    return FileIdentity{1, node->second.order,
                        static_cast<std::int64_t>(node->second.contents.size()), version, version};
}

std::optional<FolderStamps> SimFileSystem::folderStamps(const FileURL& folder) {
    std::lock_guard lock(mutex_);
    const auto node = nodes_.find(folder.path());
    if (node == nodes_.end() || !node->second.isDirectory)
        return std::nullopt;
    // Whatever changed anywhere stamps every folder: a test that makes a query fail or an entry
    // hidden expects the next menu to see it. Changes within one tick share their stamp.
    return FolderStamps{FileIdentity{1, node->second.order, 0, changedAtNs_, changedAtNs_},
                        identityOf(FinderMenuKit::PosixPath::joined(folder.path(), ".hidden")),
                        nowNs_, tickNs};
}

// Moves the clock without stamping anything; only a later change picks up the new time.
void SimFileSystem::passTime(std::int64_t ns) {
    std::lock_guard lock(mutex_);
    nowNs_ += ns;
}

void SimFileSystem::changed() {
    ++nextVersion_;
    // Rounded down to a whole tick: with a tick of 1,000,000 ns, a change 2,300,000 ns after a
    // tick boundary is stamped 2,000,000 ns after it.
    changedAtNs_ = nowNs_ - nowNs_ % tickNs;
}

void SimFileSystem::addParents(const std::string& path) {
    std::vector<std::string> missing;
    // Climbs to the nearest existing ancestor, collecting the deepest folder first. For "/a/b/c"
    // in an empty tree that gives "/a/b", then "/a".
    for (std::string parent = parentOf(path); parent != "/" && nodes_.count(parent) == 0;
         parent = parentOf(parent))
        missing.push_back(parent);
    // Added in reverse, so that an outer folder gets a lower order than the folders inside it.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        nodes_[*it] = Node{true, false, {}, nextOrder_++};
}

void SimFileSystem::put(const std::string& path, Node node) {
    addParents(path);
    const auto existing = nodes_.find(path);
    // A replaced entry keeps its place in listings; only a new path uses up a number.
    node.order = existing != nodes_.end() ? existing->second.order : nextOrder_++;
    // Has to run before the version is read, so that this write gets a number of its own: the
    // first change to a fresh tree gives 1.
    changed();
    node.version = nextVersion_;
    nodes_[path] = std::move(node);
}

void SimFileSystem::writeFile(const std::string& path, std::string contents, bool hiddenFlag) {
    std::lock_guard lock(mutex_);
    // The order of 0 is a placeholder that put() overwrites.
    put(path, Node{false, hiddenFlag, std::move(contents), 0});
}

void SimFileSystem::addDirectory(const std::string& path, bool hiddenFlag) {
    std::lock_guard lock(mutex_);
    put(path, Node{true, hiddenFlag, {}, 0});
}

void SimFileSystem::remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    nodes_.erase(path);
    changed();
}

void SimFileSystem::rename(const std::string& from, const std::string& to) {
    std::lock_guard lock(mutex_);
    const auto under = [](const std::string& path, const std::string& top) {
        // The slash test keeps siblings apart: "/a/bc" begins with "/a/b" but is not under it.
        return path == top ||
               (path.size() > top.size() && path.starts_with(top) && path[top.size()] == '/');
    };
    // Moved nodes wait here until the loop ends. Inserted at once, they could be met again by the
    // iteration and erased as entries under the target.
    std::vector<std::pair<std::string, Node>> moved;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        // The source is tested before the target, so moving "/a/b" onto "/a" saves what is under
        // "/a/b" and drops the rest of "/a".
        if (under(it->first, from)) {
            // Only the leading part is exchanged: from "/a" to "/x", "/a/b.txt" becomes "/x" +
            // "/b.txt".
            moved.emplace_back(to + it->first.substr(from.size()), std::move(it->second));
            it = nodes_.erase(it);
        } else if (under(it->first, to)) {
            it = nodes_.erase(it);
        } else {
            ++it;
        }
    }
    addParents(to);
    // Nodes go in with their old order and version, not through put(), which would give them a new
    // version and so a new identity.
    for (auto& [path, node] : moved)
        nodes_[path] = std::move(node);
    changed();
}

void SimFileSystem::setFailing(Query query, const std::string& path, bool failing) {
    std::lock_guard lock(mutex_);
    if (failing) {
        failing_[query].insert(path);
    } else {
        failing_[query].erase(path);
    }
    changed();
}

void SimFileSystem::setAbsent(Query query, const std::string& path) {
    std::lock_guard lock(mutex_);
    absent_[query].insert(path);
    changed();
}

void SimFileSystem::addVolume(const FileURL& root, bool hidden) {
    std::lock_guard lock(mutex_);
    volumes_.emplace_back(root, hidden);
}

void SimFileSystem::removeVolume(const FileURL& root) {
    std::lock_guard lock(mutex_);
    // Compares the root alone, so a volume added more than once goes completely, hidden or not.
    std::erase_if(volumes_, [&](const auto& volume) { return volume.first == root; });
}

void SimFileSystem::setVolumeListingFails(bool fails) {
    std::lock_guard lock(mutex_);
    volumeListingFails_ = fails;
}

std::size_t SimFileSystem::isHiddenQueryCount() const {
    std::lock_guard lock(mutex_);
    return isHiddenQueries_;
}

std::size_t SimFileSystem::scannedEntryCount() const {
    std::lock_guard lock(mutex_);
    return scannedEntries_;
}

std::size_t SimFileSystem::readCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // A path never read gives 0 and gets no entry in the map.
    const auto found = reads_.find(path);
    return found == reads_.end() ? 0 : found->second;
}

}  // namespace KorvaneFinderSync::Sim
