#pragma once

#include <optional>
#include <string>

#include "menu_kit/config/file_manager_service.h"
#include "menu_kit/config/finder_menu_config.h"

// The key and configuration files that the host keeps in the directory it shares with the
// extension.
namespace KorvaneHost {

// The shared directory of the host home, with its trailing "/".
std::string sharedDirectoryOf(const std::string& hostHome);

struct KeyOutcome {
    std::optional<std::string> key;  // never empty when present
    bool created = false;
    std::string problem;  // when there is no key
};

// The key in the file, or a new one written there (mode 0600) when the file is missing or empty.
// A key file that exists but cannot be read is left alone and reported.
KeyOutcome ensureKey(const std::string& sharedDirectory);

// The key in the file when there is a non-empty one; nothing is created.
std::optional<std::string> readKey(const std::string& sharedDirectory);

enum class ConfigStatus { loaded, created, missing, unreadable };

struct ConfigOutcome {
    ConfigStatus status = ConfigStatus::unreadable;
    std::optional<FinderMenuKit::FinderMenuConfig> config;  // when loaded or created
    std::string problem;                                    // when unreadable
};

std::string configPathOf(const std::string& sharedDirectory);
std::string keyPathOf(const std::string& sharedDirectory);

ConfigOutcome loadConfig(const std::string& sharedDirectory);

// Loads the file; writes the reset configuration when there is none. A file that is present is
// never written here, whether or not it reads.
ConfigOutcome ensureConfig(const std::string& sharedDirectory,
                           FinderMenuKit::FileManagerService& fileManager);

// Replaces the file whole; readers never see half a document. Nothing on success.
std::optional<std::string> saveConfig(const std::string& sharedDirectory,
                                      const FinderMenuKit::FinderMenuConfig& config);

}  // namespace KorvaneHost
