// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "linux/file_descriptor.h"
#include "linux/outcome.h"

#include "menu_kit/config/file_manager_service.h"
#include "menu_kit/config/finder_menu_config.h"

// The key and configuration files that the host keeps in the directory it shares with the
// extension.
namespace KorvaneHost {

// The shared directory of the host home, with its trailing "/".
std::string sharedDirectoryOf(const std::string& hostHome);

struct SharedKey {
    std::string key;  // never empty
    bool created = false;
};

// The key in the file, or a new one written there (mode 0600) when the file is missing or empty.
// A key file that exists but cannot be read is left alone and reported.
KorvaneLinux::Result<SharedKey> ensureKey(const std::string& sharedDirectory);

// The key in the file when there is a non-empty one; nothing is created.
std::optional<std::string> readKey(const std::string& sharedDirectory);

enum class ConfigStatus { loaded, created, missing };

// What reading the configuration found; a file that is there and does not read is a failure.
struct LoadedConfig {
    ConfigStatus status = ConfigStatus::missing;
    std::optional<FinderMenuKit::FinderMenuConfig> config;  // when loaded or created
};
using ConfigOutcome = KorvaneLinux::Result<LoadedConfig>;

std::string configPathOf(const std::string& sharedDirectory);
std::string keyPathOf(const std::string& sharedDirectory);

// The file that writers of the configuration lock (lockConfig()); it holds nothing.
inline constexpr const char* kConfigLockName = "finder-menu.lock";
std::string lockPathOf(const std::string& sharedDirectory);

// Reads the file bounded and never through a link (linux/bounded_read.h); a shared directory
// that is a link, or open to others, makes it unreadable.
ConfigOutcome loadConfig(const std::string& sharedDirectory);
// The same in a directory already open (openPrivateDirectory()).
ConfigOutcome loadConfigAt(const KorvaneLinux::FileDescriptor& directory,
                           const std::string& sharedDirectory);
// How many times this process has read the configuration file; for tests of who reads it.
std::uint64_t configReadCount();

// What tells one version of a file from another without reading it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changeTimeNs = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The configuration file's stamp now (the file itself, not a link's target); nothing when
// there is none.
std::optional<FileStamp> configStamp(const std::string& sharedDirectory);

// Loads the file; writes the reset configuration when there is none. A file that is present is
// never written here, whether or not it reads.
ConfigOutcome ensureConfig(const std::string& sharedDirectory,
                           FinderMenuKit::FileManagerService& fileManager);

// Replaces the file whole; readers never see half a document.
KorvaneLinux::Status saveConfig(const std::string& sharedDirectory,
                                const FinderMenuKit::FinderMenuConfig& config);
KorvaneLinux::Status saveConfigAt(const KorvaneLinux::FileDescriptor& directory,
                                  const std::string& sharedDirectory,
                                  const FinderMenuKit::FinderMenuConfig& config);

// The advisory lock every writer of the configuration holds across its read-modify-write, so
// that two edits made at once both land. Released when the value goes.
class ConfigLock {
  public:
    explicit ConfigLock(KorvaneLinux::FileDescriptor fd) : fd_(std::move(fd)) {}

  private:
    KorvaneLinux::FileDescriptor fd_;
};

// Waits a few seconds at most for the lock file in the open shared directory; a lock that
// stays taken longer is a failure with the reason. Something else than a regular file at the
// lock's place (a FIFO, a folder, a link) is never opened through or waited on: the failure
// names it. Not reentrant: one lock per process at a time.
KorvaneLinux::Result<ConfigLock> lockConfig(const KorvaneLinux::FileDescriptor& directory,
                                            const std::string& sharedDirectory);

}  // namespace KorvaneHost
