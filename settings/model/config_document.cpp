// SPDX-License-Identifier: MIT
#include "settings/model/config_document.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::FinderMenuConfig;

// Shared by reload and startFromDefaults, so the defaults offered for a missing file are made the
// same way as those a recovery writes.
FinderMenuConfig resetConfiguration(FinderMenuKit::FileManagerService& fileManager) {
    FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    config.resetToDefaults(fileManager);
    return config;
}

// A second name for the file, never over an earlier copy. link() keeps the bytes as they are
// and works on a file we may not read; rename() is the way out for what cannot be linked.
KorvaneLinux::Result<std::string> keepBeside(const std::string& path) {
    // The names tried are ".unreadable", then ".unreadable-2", up to ".unreadable-999".
    for (int number = 1; number < 1000; ++number) {
        const std::string copy =
            path + ".unreadable" + (number == 1 ? "" : "-" + std::to_string(number));
        // link() fails with EEXIST on a taken name, so testing and creating are one step, and the
        // original name stays in place.
        if (::link(path.c_str(), copy.c_str()) == 0) {
            return copy;
        }
        if (errno == EEXIST) {
            continue;
        }
        // rename() would replace an existing target without a word, so the name is tested first.
        if (::access(copy.c_str(), F_OK) != 0 && ::rename(path.c_str(), copy.c_str()) == 0) {
            return copy;
        }
        return KorvaneLinux::Result<std::string>::failure(path + ": " + std::strerror(errno));
    }
    return KorvaneLinux::Result<std::string>::failure(path + ": too many earlier copies");
}

}  // namespace

// path_ is computed from the member because the parameter has been moved from, so sharedDirectory_
// must be declared ahead of path_.
ConfigDocument::ConfigDocument(std::string sharedDirectory, ConfigSaver saver)
    : sharedDirectory_(std::move(sharedDirectory)),
      path_(KorvaneHost::configPathOf(sharedDirectory_)),
      saver_(std::move(saver)) {}

void ConfigDocument::reload(FinderMenuKit::FileManagerService& fileManager) {
    // Taken before the read: a file replaced in between counts as changed, never as read.
    stamp_ = KorvaneHost::configStamp(sharedDirectory_);
    KorvaneHost::ConfigOutcome outcome = KorvaneHost::loadConfig(sharedDirectory_);
    problem_.clear();
    if (!outcome) {
        state_ = State::unreadable;
        problem_ = outcome.reason();
        // An unreadable file leaves no configuration at all, so older values cannot pass for its
        // content.
        config_.reset();
        return;
    }
    switch (outcome->status) {
        case KorvaneHost::ConfigStatus::missing:
            state_ = State::missing;
            // The defaults are held in memory only; nothing is written until a save.
            config_ = resetConfiguration(fileManager);
            return;
        case KorvaneHost::ConfigStatus::loaded:
        case KorvaneHost::ConfigStatus::created:
            state_ = State::loaded;
            config_ = std::move(outcome.value().config);
            return;
    }
}

bool ConfigDocument::changedElsewhere() const {
    return KorvaneHost::configStamp(sharedDirectory_) != stamp_;
}

// Writes only over the file state last seen: it refuses an unreadable file, takes the lock,
// compares stamps, and then calls the saver. A failure on the way leaves state_, stamp_ and
// config_ unchanged, so the caller can try again.
KorvaneLinux::Status ConfigDocument::save(const FinderMenuConfig& config) {
    using KorvaneLinux::Status;
    if (state_ == State::unreadable) {
        return Status::failure("the configuration file does not read, so it is left as it is: " +
                               problem_);
    }
    auto directory = KorvaneHost::PrivateFiles::openPrivateDirectory(sharedDirectory_);
    if (!directory) {
        return directory.status();
    }
    auto lock = KorvaneHost::lockConfig(directory.value(), sharedDirectory_);
    if (!lock) {
        return lock.status();
    }
    // Compared with the lock held, so a program that takes the same lock cannot write between this
    // test and the saver.
    if (KorvaneHost::configStamp(sharedDirectory_) != stamp_) {
        return Status::failure(
            "another program changed the configuration file since this window read it; "
            "nothing was saved, so that change is kept. Open the settings again to edit the "
            "file as it is now");
    }
    if (Status saved = saver_(config); !saved) {
        return saved;
    }
    // The save itself changed the file. With the old stamp, changedElsewhere would report our own
    // write and the next save would be refused.
    stamp_ = KorvaneHost::configStamp(sharedDirectory_);
    state_ = State::loaded;
    config_ = config;
    return Status::success();
}

ConfigDocument::Recovery ConfigDocument::startFromDefaults(
    FinderMenuKit::FileManagerService& fileManager) {
    Recovery recovery;
    if (state_ == State::unreadable) {
        auto kept = keepBeside(path_);
        // Without a kept copy nothing is overwritten, and the state stays unreadable.
        if (!kept) {
            recovery.saved = kept.status();
            return recovery;
        }
        recovery.keptCopy = std::move(kept).value();
        // save refuses an unreadable document, so the state has to change first.
        state_ = State::missing;
        // Keeping the copy changed the file's link count, and so its stamp.
        stamp_ = KorvaneHost::configStamp(sharedDirectory_);
    }
    // If this save fails after a copy was kept, the state remains missing, so a second call saves
    // without making another copy.
    recovery.saved = save(resetConfiguration(fileManager));
    return recovery;
}

}  // namespace KorvaneSettings
