#include "host/src/shared_file_keeper.h"

#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "menu_kit/config/config_file.h"

namespace KorvaneHost {
namespace {

using PrivateFiles::ReadStatus;

constexpr unsigned kPrivateMode = 0600;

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
    auto file = PrivateFiles::readFile(configPathOf(sharedDirectory_), /*noFollow=*/false);
    if (file.status == ReadStatus::ok && reads(file.contents)) {
        configText_ = std::move(file.contents);
    }
}

SharedFileKeeper::Outcome SharedFileKeeper::check() {
    Outcome outcome;
    if (auto failure = PrivateFiles::ensurePrivateDirectory(sharedDirectory_)) {
        outcome.problems.push_back(failure->reason);
        return outcome;
    }
    keepKey(outcome);
    keepConfig(outcome);
    return outcome;
}

void SharedFileKeeper::keepKey(Outcome& outcome) {
    const std::string path = keyPathOf(sharedDirectory_);
    const auto file = PrivateFiles::readFile(path, /*noFollow=*/true);
    if (file.status == ReadStatus::ok && file.contents == key_) {
        return;
    }
    // Missing, emptied, another key, a link, unreadable: the host signs with its own key, so
    // that is what the extension must find.
    if (auto failure = PrivateFiles::replaceFile(path, key_, kPrivateMode)) {
        outcome.problems.push_back(failure->reason);
        return;
    }
    outcome.restoredKey = true;
}

void SharedFileKeeper::keepConfig(Outcome& outcome) {
    const std::string path = configPathOf(sharedDirectory_);
    auto file = PrivateFiles::readFile(path, /*noFollow=*/false);
    if (file.status == ReadStatus::ok) {
        if (reads(file.contents)) {
            configText_ = std::move(file.contents);
        }
        return;
    }
    if (file.status == ReadStatus::failed) {
        outcome.problems.push_back(file.reason);
        return;
    }
    if (!configText_) {
        // Never read: what a host starting now would write.
        ConfigOutcome written = ensureConfig(sharedDirectory_, fileManager_);
        if (written.status == ConfigStatus::created) {
            outcome.restoredConfig = true;
            configText_ = PrivateFiles::readFile(path, /*noFollow=*/false).contents;
        } else if (written.status == ConfigStatus::unreadable) {
            outcome.problems.push_back(written.problem);
        }
        return;
    }
    // Created only where nothing stands, so a file someone writes meanwhile is kept.
    const auto created = PrivateFiles::createFile(path, *configText_, kPrivateMode);
    if (created.status == PrivateFiles::CreateStatus::failed) {
        outcome.problems.push_back(created.reason);
    } else if (created.status == PrivateFiles::CreateStatus::created) {
        outcome.restoredConfig = true;
    }
}

}  // namespace KorvaneHost
