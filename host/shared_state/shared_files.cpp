// SPDX-License-Identifier: MIT
#include "host/shared_state/shared_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/shared_state/file_kind.h"
#include "host/shared_state/private_files.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_menu_secret.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using KorvaneLinux::FileDescriptor;
using PrivateFiles::Creation;

// Creates, reads and replaces the key and the configuration in the shared directory, and locks the
// configuration against other writers. The path-based load and save open and check the directory,
// then pass its handle to loadConfigAt() or saveConfigAt(). Neither of these takes the lock, so a
// change based on the current document needs lockConfig(), loadConfigAt() and saveConfigAt() in
// that order, with the lock held to the end. A missing configuration is a status of its own, apart
// from failure.
constexpr unsigned kKeyMode = 0600;
constexpr unsigned kConfigMode = 0600;
const std::string kKeyName(Contract::keyFileName);
const std::string kConfigName(Contract::configFileName);
// Long enough for any writer's read-modify-write, which takes milliseconds; a program that
// holds the lock longer is stuck, and waiting on it would make us stuck too.
constexpr auto kLockPatience = std::chrono::seconds(10);

// Counts the reads made by loadConfigAt(). No other data depends on it, so relaxed order is
// enough.
std::atomic<std::uint64_t> configReads{0};

// A key file left readable by others (copied in by hand, say) is closed again.
void tightenMode(const FileDescriptor& directory, const std::string& name, unsigned mode) {
    // Best effort: only a regular file whose mode differs is changed, 0644 to 0600 say, and a
    // failure is ignored because the key has already been read.
    struct stat info {};
    if (::fstatat(directory.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && (info.st_mode & 07777) != mode) {
        ::fchmodat(directory.get(), name.c_str(), static_cast<mode_t>(mode), 0);
    }
}

// Identifies one state of a file without opening it. Device and inode reveal a replacement by
// rename even when the size is equal, and the change time, unlike the modification time, cannot be
// set through utimes(). Any error gives nothing, not only a missing file.
std::optional<FileStamp> stampAt(int directory, const std::string& name) {
    struct stat info {};
    if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Joins seconds and nanoseconds into one number: 2 s and 5 ns become 2,000,000,005.
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     info.st_ctim.tv_sec * kNsPerSecond + info.st_ctim.tv_nsec};
}

// Said in place of a generic refusal, so that whoever reads it knows what to remove.
std::string notALockFile(const std::string& shown, mode_t mode) {
    return shown + " is " + kindOfFile(mode) +
           ", not a lock file, so the configuration was not changed; a running korvane-host "
           "puts a lock file in its place, or remove it by hand";
}

// What stands at the lock's place when it is there and no regular file; looked at without
// opening it, since opening a FIFO or a device may wait or do something.
std::optional<std::string> lockObstacle(const FileDescriptor& directory, const std::string& shown) {
    // Nothing is also the answer when the entry is missing or cannot be examined; the open in
    // lockConfig() then creates the file or reports the error.
    struct stat info {};
    if (::fstatat(directory.get(), kConfigLockName, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return notALockFile(shown, info.st_mode);
}

// A document that exists but cannot be read or parsed is a failure and never `missing`, so
// ensureConfig() hands the error back and does not go on to create defaults.
ConfigOutcome decodeConfig(const KorvaneLinux::Result<std::optional<std::string>>& file,
                           const std::string& path) {
    if (!file) {
        return ConfigOutcome::failure(file.reason());
    }
    if (!file.value()) {
        return LoadedConfig{ConfigStatus::missing, std::nullopt};
    }
    try {
        return LoadedConfig{ConfigStatus::loaded, FinderMenuKit::ConfigFile::read(*file.value())};
    } catch (const FinderMenuKit::ConfigFile::ReadError& error) {
        return ConfigOutcome::failure(path + ": " + error.what());
    }
}

}  // namespace

std::string sharedDirectoryOf(const std::string& hostHome) {
    return Contract::hostSharedDirectory(hostHome);
}

std::string keyPathOf(const std::string& sharedDirectory) {
    return FinderMenuKit::PosixPath::joined(sharedDirectory, Contract::keyFileName);
}

std::string lockPathOf(const std::string& sharedDirectory) {
    return FinderMenuKit::PosixPath::joined(sharedDirectory, kConfigLockName);
}

std::string configPathOf(const std::string& sharedDirectory) {
    return FinderMenuKit::PosixPath::joined(sharedDirectory, Contract::configFileName);
}

// The flag in the result is true only when this call generated the key.
KorvaneLinux::Result<SharedKey> ensureKey(const std::string& sharedDirectory) {
    const std::string path = keyPathOf(sharedDirectory);
    auto directory = PrivateFiles::openPrivateDirectory(sharedDirectory);
    if (!directory) {
        return KorvaneLinux::Result<SharedKey>::failure(directory.reason());
    }
    const FileDescriptor& at = directory.value();
    // Two rounds at most: a second host that wrote the key between our read and our write wins,
    // and we take its key.
    for (int round = 0; round < 2; ++round) {
        auto existing = PrivateFiles::readAt(at, kKeyName, path);
        if (!existing) {
            return KorvaneLinux::Result<SharedKey>::failure(existing.reason());
        }
        // Any content counts as a key; its form is not checked here.
        if (existing.value() && !existing.value()->empty()) {
            tightenMode(at, kKeyName, kKeyMode);
            return SharedKey{std::move(*existing.value()), false};
        }
        auto key = FinderMenuKit::FinderMenuSecret::generateKey();
        if (!key) {
            return KorvaneLinux::Result<SharedKey>::failure("the system's random source failed");
        }
        if (existing.value()) {
            // An empty file holds no key anyone could sign with; replacing it loses nothing.
            if (auto replaced = PrivateFiles::replaceAt(at, kKeyName, *key, kKeyMode, path);
                !replaced) {
                return KorvaneLinux::Result<SharedKey>::failure(replaced.reason());
            }
            return SharedKey{std::move(*key), true};
        }
        // createAt() leaves a key that has appeared since the read in place, so hosts starting
        // together end up with the same key and can check each other's seals.
        auto created = PrivateFiles::createAt(at, kKeyName, *key, kKeyMode, path);
        if (!created) {
            return KorvaneLinux::Result<SharedKey>::failure(created.reason());
        }
        if (created.value() == Creation::created) {
            return SharedKey{std::move(*key), true};
        }
    }
    // Reached only if the file was missing at both reads and yet present at both creations, so
    // something removed it in between.
    return KorvaneLinux::Result<SharedKey>::failure("the key file keeps changing: " + path);
}

// Creates nothing, unlike ensureKey(). A missing or refused directory and a missing, unreadable or
// empty key all give the same empty answer, so the caller cannot tell them apart.
std::optional<std::string> readKey(const std::string& sharedDirectory) {
    auto directory = PrivateFiles::openExistingDirectory(sharedDirectory);
    if (!directory || !directory.value()) {
        return std::nullopt;
    }
    auto existing = PrivateFiles::readAt(*directory.value(), kKeyName, keyPathOf(sharedDirectory));
    if (!existing || !existing.value() || existing.value()->empty()) {
        return std::nullopt;
    }
    return std::move(*existing.value());
}

ConfigOutcome loadConfig(const std::string& sharedDirectory) {
    const std::string path = configPathOf(sharedDirectory);
    auto directory = PrivateFiles::openExistingDirectory(sharedDirectory);
    if (!directory) {
        return ConfigOutcome::failure(directory.reason());
    }
    // No directory means no configuration yet, the same answer as for a missing file; a refused
    // directory has already failed above.
    if (!directory.value()) {
        return LoadedConfig{ConfigStatus::missing, std::nullopt};
    }
    return loadConfigAt(*directory.value(), sharedDirectory);
}

// Works on the caller's handle, so that a load and a later save reach the same directory;
// `sharedDirectory` only names the file in reasons.
ConfigOutcome loadConfigAt(const FileDescriptor& directory, const std::string& sharedDirectory) {
    const std::string path = configPathOf(sharedDirectory);
    // Counted before the outcome is known, so missing and malformed documents count too, while a
    // loadConfig() that finds no directory does not.
    configReads.fetch_add(1, std::memory_order_relaxed);
    return decodeConfig(PrivateFiles::readAt(directory, kConfigName, path), path);
}

std::uint64_t configReadCount() {
    return configReads.load(std::memory_order_relaxed);
}

// Looks at metadata only and leaves configReadCount() unchanged, so a caller can compare stamps
// without reading the document.
std::optional<FileStamp> configStamp(const std::string& sharedDirectory) {
    auto directory = PrivateFiles::openExistingDirectory(sharedDirectory);
    if (!directory || !directory.value()) {
        return std::nullopt;
    }
    return stampAt(directory.value()->get(), kConfigName);
}

ConfigOutcome ensureConfig(const std::string& sharedDirectory,
                           FinderMenuKit::FileManagerService& fileManager) {
    auto directory = PrivateFiles::openPrivateDirectory(sharedDirectory);
    if (!directory) {
        return ConfigOutcome::failure(directory.reason());
    }
    // If another program creates the file between our read and our creation, the second round
    // loads that document, and our defaults are dropped.
    for (int round = 0; round < 2; ++round) {
        ConfigOutcome loaded = loadConfigAt(directory.value(), sharedDirectory);
        // Both a loaded document and a failure end here; only a missing file goes on to the
        // defaults.
        if (!loaded || loaded->status != ConfigStatus::missing) {
            return loaded;
        }
        FinderMenuKit::FinderMenuConfig config =
            FinderMenuKit::FinderMenuConfig::defaultConfiguration();
        config.resetToDefaults(fileManager);
        std::string text;
        try {
            text = FinderMenuKit::ConfigFile::write(config);
        } catch (const FinderMenuKit::ConfigFile::WriteError& error) {
            return ConfigOutcome::failure(error.what());
        }
        auto created = PrivateFiles::createAt(directory.value(), kConfigName, text, kConfigMode,
                                              configPathOf(sharedDirectory));
        if (!created) {
            return ConfigOutcome::failure(created.reason());
        }
        if (created.value() == Creation::created) {
            return LoadedConfig{ConfigStatus::created, std::move(config)};
        }
    }
    return ConfigOutcome::failure("the configuration file keeps changing");
}

// Takes no lock: a caller that derives `config` from an earlier load must hold the lock across
// both, or a change saved in between is lost.
KorvaneLinux::Status saveConfig(const std::string& sharedDirectory,
                                const FinderMenuKit::FinderMenuConfig& config) {
    auto directory = PrivateFiles::openPrivateDirectory(sharedDirectory);
    if (!directory) {
        return directory.status();
    }
    return saveConfigAt(directory.value(), sharedDirectory, config);
}

KorvaneLinux::Status saveConfigAt(const FileDescriptor& directory,
                                  const std::string& sharedDirectory,
                                  const FinderMenuKit::FinderMenuConfig& config) {
    std::string text;
    try {
        // The whole text is made before any file is touched, so a WriteError leaves the old
        // document in place.
        text = FinderMenuKit::ConfigFile::write(config);
    } catch (const FinderMenuKit::ConfigFile::WriteError& error) {
        return KorvaneLinux::Status::failure(error.what());
    }
    return PrivateFiles::replaceAt(directory, kConfigName, text, kConfigMode,
                                   configPathOf(sharedDirectory));
}

// The lock has a file of its own because saveConfigAt() replaces the configuration by rename: a
// lock on the old file would not stop a program that opens the new one. The returned ConfigLock
// owns the descriptor and has to outlive the whole change.
KorvaneLinux::Result<ConfigLock> lockConfig(const FileDescriptor& directory,
                                            const std::string& sharedDirectory) {
    using Locked = KorvaneLinux::Result<ConfigLock>;
    const std::string shown = lockPathOf(sharedDirectory);
    if (auto obstacle = lockObstacle(directory, shown)) {
        return Locked::failure(*obstacle);
    }
    // O_NOFOLLOW refuses a link and O_NONBLOCK keeps the open from waiting, should the entry have
    // changed since the look above. An existing lock file is reused as it is.
    FileDescriptor fd(::openat(directory.get(), kConfigLockName,
                               O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd.valid()) {
        // Saved first, since the second look may overwrite errno.
        const int error = errno;
        // A folder or a link put there after the look above.
        if (auto obstacle = lockObstacle(directory, shown)) {
            return Locked::failure(*obstacle);
        }
        return Locked::failure("cannot open the lock " + shown + ": " + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Locked::failure("cannot examine the lock " + shown + ": " + std::strerror(errno));
    }
    // A FIFO or device that arrived after the first look may open without error, so the type is
    // tested again on the descriptor itself.
    if (!S_ISREG(info.st_mode)) {
        return Locked::failure(notALockFile(shown, info.st_mode));
    }
    // The steady clock is not moved by changes to the system time.
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    // The pauses double up to a ceiling: 1, 2, 4, 8, 16, 32, then 50 ms each time, which answers
    // quickly at first and stays cheap in a long wait.
    for (std::chrono::milliseconds pause(1);; pause = std::min(pause * 2, decltype(pause)(50))) {
        // flock() belongs to the open file and not to the process, so two calls within one program
        // exclude each other too. LOCK_NB returns at once, which lets the loop watch the time.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            return ConfigLock(std::move(fd));
        }
        // A lock held elsewhere and an interrupted call are both tried again; other errors will
        // not pass by waiting.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return Locked::failure("cannot lock " + shown + ": " + std::strerror(errno));
        }
        // Tested after an attempt, so at least one is always made, and the wait can run past the
        // limit by about one pause.
        if (std::chrono::steady_clock::now() >= giveUp) {
            return Locked::failure("another program has held " + shown +
                                   " for over 10 seconds; the configuration was not changed");
        }
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace KorvaneHost
