// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "linux/file_descriptor.h"
#include "menu_kit/config/file_manager_service.h"

namespace KorvaneHost {

// Keeps the two shared files as the running host knows them: the key it signs with and the
// configuration it last read or wrote. A clean-up tool or a careless hand that deletes the key,
// or writes another one, while the host runs would otherwise leave every click unanswered until a
// restart. The configuration is the user's to change: a replacement that reads is taken as the
// new one, one that does not is left for its author to finish, and only a file that is gone is
// put back.
class SharedFileKeeper {
  public:
    // Learns the configuration from the file as it is now, when it reads.
    SharedFileKeeper(std::string sharedDirectory, std::string key,
                     FinderMenuKit::FileManagerService& fileManager);

    // What was put back, which decides what to announce, beside every problem met on the way.
    struct [[nodiscard]] Outcome {
        bool restoredKey = false;
        bool restoredConfig = false;
        // What stood at the lock file's place and what was done with it, when it was cleared.
        std::optional<std::string> clearedLock;
        std::vector<std::string> problems;

        bool restoredAny() const { return restoredKey || restoredConfig; }
    };

    // Looks at the directory, both files and the lock now and puts back what is missing or, for
    // the key, not the host's. Written whole, so a reader never sees a part.
    Outcome check();

    const std::string& sharedDirectory() const { return sharedDirectory_; }

  private:
    void keepKey(const KorvaneLinux::FileDescriptor& directory, Outcome& outcome);
    void keepConfig(const KorvaneLinux::FileDescriptor& directory, Outcome& outcome);
    void keepLock(const KorvaneLinux::FileDescriptor& directory, Outcome& outcome);

    std::string sharedDirectory_;
    std::string key_;
    FinderMenuKit::FileManagerService& fileManager_;
    std::optional<std::string> configText_;
};

}  // namespace KorvaneHost
