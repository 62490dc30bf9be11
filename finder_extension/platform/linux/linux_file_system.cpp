// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "finder_extension/platform/linux/displayed_mounts.h"
#include "finder_extension/platform/linux/file_clock.h"
#include "linux/bounded_read.h"
#include "linux/file_descriptor.h"
#include "linux/glib_handles.h"
#include "linux/linux_homes.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneFinderSync {
namespace {

// The entry's own type: a link to a folder is no folder here, as in the listing of any other
// platform's file manager.
bool isDirectoryEntry(DIR* directory, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat status {};
    return fstatat(dirfd(directory), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

FileIdentity identityOf(const struct stat& facts) {
    return FileIdentity{static_cast<std::uint64_t>(facts.st_dev),
                        static_cast<std::uint64_t>(facts.st_ino),
                        static_cast<std::int64_t>(facts.st_size),
                        facts.st_ctim.tv_sec * kNsPerSecond + facts.st_ctim.tv_nsec,
                        facts.st_mtim.tv_sec * kNsPerSecond + facts.st_mtim.tv_nsec};
}

}  // namespace

LinuxFileSystem::LinuxFileSystem() : LinuxFileSystem(std::make_shared<HiddenNamesCache>()) {}

LinuxFileSystem::LinuxFileSystem(std::shared_ptr<HiddenNamesCache> hiddenNames)
    : hiddenNames_(std::move(hiddenNames)) {}

ResourceFlag LinuxFileSystem::isDirectory(const FileURL& url) {
    // A plain stat, following links: a GFile would start the desktop's virtual file system,
    // which asks its daemon on the bus first.
    struct stat status {};
    if (::stat(url.path().c_str(), &status) != 0)
        return ResourceFlag::failure;  // missing or unreadable
    return S_ISDIR(status.st_mode) ? ResourceFlag::yes : ResourceFlag::no;
}

ResourceFlag LinuxFileSystem::isHidden(const FileURL& url) {
    if (url.path().empty() || url.path() == "/")
        return ResourceFlag::no;
    // Plain text work on the path: this runs once for every entry of a folder being checked.
    const std::string& path = url.path();
    const std::string_view name = FinderMenuKit::PosixPath::lastComponent(path);
    if (name.starts_with("."))
        return ResourceFlag::yes;
    const auto names = hiddenNames_->namesIn(FinderMenuKit::PosixPath::parent(path));
    return names->contains(name) ? ResourceFlag::yes : ResourceFlag::no;
}

std::optional<std::vector<FileURL>> LinuxFileSystem::contentsOfDirectory(const FileURL& folder) {
    DIR* directory = opendir(folder.path().c_str());
    if (directory == nullptr)
        return std::nullopt;
    std::vector<FileURL> entries;
    entries.reserve(64);
    bool failed = false;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (entry == nullptr) {
            failed = errno != 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        entries.push_back(
            FileURL::fromPath(FinderMenuKit::PosixPath::joined(folder.path(), entry->d_name),
                              isDirectoryEntry(directory, *entry)));
    }
    closedir(directory);
    if (failed)
        return std::nullopt;
    return entries;
}

bool LinuxFileSystem::scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) {
    KorvaneLinux::DirectoryStream directory(opendir(folder.path().c_str()));
    if (!directory)
        return false;
    std::shared_ptr<const HiddenNamesCache::Names> listed;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory.get());
        if (entry == nullptr)
            return errno == 0;
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        ResourceFlag hidden = ResourceFlag::yes;
        if (!name.starts_with(".")) {
            if (!listed)
                listed = hiddenNames_->namesIn(folder.path());
            hidden = listed->contains(name) ? ResourceFlag::yes : ResourceFlag::no;
        }
        if (!visit(name, hidden))
            return true;
    }
}

std::optional<std::vector<FileURL>> LinuxFileSystem::mountedVolumeURLs() {
    std::vector<FileURL> roots;
    for (const auto& root : displayedMountRoots())
        roots.push_back(FileURL::fromPath(root, true));
    return roots;
}

std::string LinuxFileSystem::homeDirectory() {
    return KorvaneLinux::LinuxHomes::extensionHome();
}

std::optional<std::string> LinuxFileSystem::readFile(const std::string& path) {
    // Read on a file manager's main thread: a FIFO, a device or a link put in the file's place
    // must not stop it or fill its memory, so nothing but a regular file of bounded size reads.
    auto read =
        KorvaneLinux::BoundedRead::readPath(path, KorvaneLinux::BoundedRead::kSharedFileLimit);
    if (!read || !read.value())
        return std::nullopt;
    return std::move(*read.value());
}

std::optional<FileIdentity> LinuxFileSystem::fileIdentity(const std::string& path) {
    // The entry itself, as it is read: a link is its own version, whatever it points to.
    struct stat facts {};
    if (::lstat(path.c_str(), &facts) != 0)
        return std::nullopt;
    return identityOf(facts);
}

std::optional<FolderStamps> LinuxFileSystem::folderStamps(const FileURL& folder) {
    FolderStamps stamps;
    // Read first: a change after this moment gets a stamp no older than a tick before it.
    stamps.takenAtNs = FileClock::nowNs();
    struct stat facts {};
    if (::stat(folder.path().c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode))
        return std::nullopt;
    stamps.folder = identityOf(facts);
    const std::string list =
        FinderMenuKit::PosixPath::joined(folder.path(), KorvaneLinux::HiddenFile::fileName);
    if (::stat(list.c_str(), &facts) == 0) {
        stamps.hiddenList = identityOf(facts);
    } else if (errno != ENOENT) {
        return std::nullopt;  // there may be a list that cannot be examined
    }
    const auto wholeSeconds = [](const FileIdentity& identity) {
        return FileClock::isWholeSecond(identity.changeTimeNs) &&
               FileClock::isWholeSecond(identity.modificationTimeNs);
    };
    stamps.tickNs = FileClock::tickNs(wholeSeconds(stamps.folder) &&
                                      (!stamps.hiddenList || wholeSeconds(*stamps.hiddenList)));
    return stamps;
}

}  // namespace KorvaneFinderSync
