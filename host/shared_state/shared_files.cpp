#include "host/shared_state/shared_files.h"

#include <sys/stat.h>

#include "host/shared_state/private_files.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_menu_secret.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using PrivateFiles::CreateStatus;
using PrivateFiles::ReadStatus;

constexpr unsigned kKeyMode = 0600;
constexpr unsigned kConfigMode = 0600;

// A key file left readable by others (copied in by hand, say) is closed again.
void tightenMode(const std::string& path, unsigned mode) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 07777) != mode) {
        ::chmod(path.c_str(), static_cast<mode_t>(mode));
    }
}

}  // namespace

std::string sharedDirectoryOf(const std::string& hostHome) {
    return Contract::hostSharedDirectory(hostHome);
}

std::string keyPathOf(const std::string& sharedDirectory) {
    return FinderMenuKit::PosixPath::joined(sharedDirectory, Contract::keyFileName);
}

std::string configPathOf(const std::string& sharedDirectory) {
    return FinderMenuKit::PosixPath::joined(sharedDirectory, Contract::configFileName);
}

KeyOutcome ensureKey(const std::string& sharedDirectory) {
    const std::string path = keyPathOf(sharedDirectory);
    // Two rounds at most: a second host that wrote the key between our read and our write wins,
    // and we take its key.
    for (int round = 0; round < 2; ++round) {
        auto existing = PrivateFiles::readFile(path, /*noFollow=*/true);
        if (existing.status == ReadStatus::failed) {
            return {std::nullopt, false, existing.reason};
        }
        if (existing.status == ReadStatus::ok && !existing.contents.empty()) {
            tightenMode(path, kKeyMode);
            return {std::move(existing.contents), false, ""};
        }
        auto key = FinderMenuKit::FinderMenuSecret::generateKey();
        if (!key) {
            return {std::nullopt, false, "the system's random source failed"};
        }
        if (existing.status == ReadStatus::ok) {
            // An empty file holds no key anyone could sign with; replacing it loses nothing.
            if (auto failure = PrivateFiles::replaceFile(path, *key, kKeyMode)) {
                return {std::nullopt, false, failure->reason};
            }
            return {std::move(key), true, ""};
        }
        auto created = PrivateFiles::createFile(path, *key, kKeyMode);
        if (created.status == CreateStatus::created) {
            return {std::move(key), true, ""};
        }
        if (created.status == CreateStatus::failed) {
            return {std::nullopt, false, created.reason};
        }
    }
    return {std::nullopt, false, "the key file keeps changing: " + path};
}

std::optional<std::string> readKey(const std::string& sharedDirectory) {
    auto existing = PrivateFiles::readFile(keyPathOf(sharedDirectory), /*noFollow=*/true);
    if (existing.status != ReadStatus::ok || existing.contents.empty()) {
        return std::nullopt;
    }
    return std::move(existing.contents);
}

ConfigOutcome loadConfig(const std::string& sharedDirectory) {
    const std::string path = configPathOf(sharedDirectory);
    auto file = PrivateFiles::readFile(path, /*noFollow=*/false);
    if (file.status == ReadStatus::missing) {
        return {ConfigStatus::missing, std::nullopt, ""};
    }
    if (file.status == ReadStatus::failed) {
        return {ConfigStatus::unreadable, std::nullopt, file.reason};
    }
    try {
        return {ConfigStatus::loaded, FinderMenuKit::ConfigFile::read(file.contents), ""};
    } catch (const FinderMenuKit::ConfigFile::ReadError& error) {
        return {ConfigStatus::unreadable, std::nullopt, path + ": " + error.what()};
    }
}

ConfigOutcome ensureConfig(const std::string& sharedDirectory,
                           FinderMenuKit::FileManagerService& fileManager) {
    for (int round = 0; round < 2; ++round) {
        ConfigOutcome loaded = loadConfig(sharedDirectory);
        if (loaded.status != ConfigStatus::missing) {
            return loaded;
        }
        FinderMenuKit::FinderMenuConfig config =
            FinderMenuKit::FinderMenuConfig::defaultConfiguration();
        config.resetToDefaults(fileManager);
        std::string text;
        try {
            text = FinderMenuKit::ConfigFile::write(config);
        } catch (const FinderMenuKit::ConfigFile::WriteError& error) {
            return {ConfigStatus::unreadable, std::nullopt, error.what()};
        }
        auto created = PrivateFiles::createFile(configPathOf(sharedDirectory), text, kConfigMode);
        if (created.status == CreateStatus::created) {
            return {ConfigStatus::created, std::move(config), ""};
        }
        if (created.status == CreateStatus::failed) {
            return {ConfigStatus::unreadable, std::nullopt, created.reason};
        }
    }
    return {ConfigStatus::unreadable, std::nullopt, "the configuration file keeps changing"};
}

std::optional<std::string> saveConfig(const std::string& sharedDirectory,
                                      const FinderMenuKit::FinderMenuConfig& config) {
    std::string text;
    try {
        text = FinderMenuKit::ConfigFile::write(config);
    } catch (const FinderMenuKit::ConfigFile::WriteError& error) {
        return std::string(error.what());
    }
    if (auto failure =
            PrivateFiles::replaceFile(configPathOf(sharedDirectory), text, kConfigMode)) {
        return failure->reason;
    }
    return std::nullopt;
}

}  // namespace KorvaneHost
