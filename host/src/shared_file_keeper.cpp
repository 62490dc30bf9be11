// SPDX-License-Identifier: MIT
#include "host/src/shared_file_keeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/shared_state/file_kind.h"
#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

constexpr unsigned kPrivateMode = 0600;
const std::string kKeyName(FinderMenuKit::FinderMenuContract::keyFileName);
const std::string kConfigName(FinderMenuKit::FinderMenuContract::configFileName);
// Enough for any number of folders a person would leave there by mistake; past it the folder
// stays and is reported.
constexpr int kMostFoldersAside = 100;

bool reads(const std::string& text) {
    try {
        FinderMenuKit::ConfigFile::read(text);
        return true;
    } catch (const FinderMenuKit::ConfigFile::ReadError&) {
        return false;
    }
}

}  // namespace

SharedFileKeeper::SharedFileKeeper(std::string sharedDirectory, std::string key,
                                   FinderMenuKit::FileManagerService& fileManager)
    : sharedDirectory_(std::move(sharedDirectory)),
      key_(std::move(key)),
      fileManager_(fileManager) {
    auto directory = PrivateFiles::openExistingDirectory(sharedDirectory_);
    if (!directory || !directory.value()) {
        return;
    }
    auto file =
        PrivateFiles::readAt(*directory.value(), kConfigName, configPathOf(sharedDirectory_));
    if (file && file.value() && reads(*file.value())) {
        configText_ = std::move(*file.value());
    }
}

SharedFileKeeper::Outcome SharedFileKeeper::check() {
    Outcome outcome;
    // Made again when it has gone (with its parents), and refused when a link stands there:
    // what a link points to is someone else's folder.
    auto directory = PrivateFiles::openPrivateDirectory(sharedDirectory_);
    if (!directory) {
        outcome.problems.push_back(directory.reason());
        return outcome;
    }
    keepKey(directory.value(), outcome);
    keepConfig(directory.value(), outcome);
    keepLock(directory.value(), outcome);
    return outcome;
}

void SharedFileKeeper::keepKey(const KorvaneLinux::FileDescriptor& directory, Outcome& outcome) {
    const std::string path = keyPathOf(sharedDirectory_);
    const auto file = PrivateFiles::readAt(directory, kKeyName, path);
    if (file && file.value() == key_) {
        return;
    }
    // Missing, emptied, another key, a link, unreadable: the host signs with its own key, so
    // that is what the extension must find.
    if (auto replaced = PrivateFiles::replaceAt(directory, kKeyName, key_, kPrivateMode, path);
        !replaced) {
        outcome.problems.push_back(replaced.reason());
        return;
    }
    outcome.restoredKey = true;
}

void SharedFileKeeper::keepConfig(const KorvaneLinux::FileDescriptor& directory, Outcome& outcome) {
    const std::string path = configPathOf(sharedDirectory_);
    auto file = PrivateFiles::readAt(directory, kConfigName, path);
    if (file && file.value()) {
        if (reads(*file.value())) {
            configText_ = std::move(*file.value());
        }
        return;
    }
    if (!file) {
        // A FIFO, socket or device is nobody's configuration: no one will finish writing it, and
        // every reader refuses it. A link or a regular file too large may be the user's doing,
        // and stays.
        struct stat entry {};
        const bool nobodys =
            configText_ &&
            ::fstatat(directory.get(), kConfigName.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode) && !S_ISDIR(entry.st_mode);
        if (!nobodys) {
            outcome.problems.push_back(file.reason());
        } else if (auto replaced = PrivateFiles::replaceAt(directory, kConfigName, *configText_,
                                                           kPrivateMode, path);
                   !replaced) {
            outcome.problems.push_back(replaced.reason());
        } else {
            outcome.restoredConfig = true;
        }
        return;
    }
    if (!configText_) {
        // Never read: what a host starting now would write.
        ConfigOutcome written = ensureConfig(sharedDirectory_, fileManager_);
        if (written && written->status == ConfigStatus::created) {
            outcome.restoredConfig = true;
            // What was just created, or an empty text when it cannot be read back.
            auto reread = PrivateFiles::readAt(directory, kConfigName, path);
            configText_ = reread && reread.value() ? std::move(*reread.value()) : std::string();
        } else if (!written) {
            outcome.problems.push_back(written.reason());
        }
        return;
    }
    // Created only where nothing stands, so a file someone writes meanwhile is kept.
    const auto created =
        PrivateFiles::createAt(directory, kConfigName, *configText_, kPrivateMode, path);
    if (!created) {
        outcome.problems.push_back(created.reason());
    } else if (created.value() == PrivateFiles::Creation::created) {
        outcome.restoredConfig = true;
    }
}

void SharedFileKeeper::keepLock(const KorvaneLinux::FileDescriptor& directory, Outcome& outcome) {
    struct stat entry {};
    if (::fstatat(directory.get(), kConfigLockName, &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(entry.st_mode)) {
        return;  // none yet is fine: the first writer makes it
    }
    const std::string path = lockPathOf(sharedDirectory_);
    const std::string found = kindOfFile(entry.st_mode);
    if (!S_ISDIR(entry.st_mode)) {
        // Renamed over, which never opens a FIFO or follows a link; and the name is never free
        // in between, so no writer makes a lock file of its own that this one would replace.
        if (auto replaced =
                PrivateFiles::replaceAt(directory, kConfigLockName, "", kPrivateMode, path);
            !replaced) {
            outcome.problems.push_back(replaced.reason());
        } else {
            outcome.clearedLock = "replaced " + found + " at " + path + " by a lock file";
        }
        return;
    }
    if (::unlinkat(directory.get(), kConfigLockName, AT_REMOVEDIR) == 0) {
        outcome.clearedLock = "removed the empty folder at " + path;
        return;
    }
    if (errno != ENOTEMPTY && errno != EEXIST) {
        outcome.problems.push_back("cannot remove the folder at " + path + ": " +
                                   std::strerror(errno));
        return;
    }
    // A folder with something in it was put there on purpose by someone: it is moved aside whole,
    // never emptied. One rename, whatever the folder holds, and links inside it are never
    // followed; a removal would have to walk a tree that may be as large or as deep as its
    // maker liked, on the host's main loop.
    for (int number = 1; number <= kMostFoldersAside; ++number) {
        const std::string aside = std::string(kConfigLockName) + ".aside" +
                                  (number == 1 ? "" : "-" + std::to_string(number));
        // rename() puts a folder only over an empty one, which loses nothing.
        if (::renameat(directory.get(), kConfigLockName, directory.get(), aside.c_str()) == 0) {
            outcome.clearedLock = "moved the folder at " + path + " aside to " +
                                  FinderMenuKit::PosixPath::joined(sharedDirectory_, aside);
            return;
        }
        if (errno != EEXIST && errno != ENOTEMPTY && errno != ENOTDIR) {
            outcome.problems.push_back("cannot move aside the folder at " + path + ": " +
                                       std::strerror(errno));
            return;
        }
    }
    outcome.problems.push_back(path + " is a folder, and the names to move it aside to are taken");
}

}  // namespace KorvaneHost
