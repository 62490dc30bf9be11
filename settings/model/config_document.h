// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/shared_state/shared_files.h"
#include "linux/outcome.h"
#include "menu_kit/config/file_manager_service.h"
#include "menu_kit/config/finder_menu_config.h"

namespace KorvaneSettings {

// Writes the whole configuration and tells running extensions. The window's is the host's own
// save path.
using ConfigSaver = std::function<KorvaneLinux::Status(const FinderMenuKit::FinderMenuConfig&)>;

// The configuration file as the window finds it, and the only way the window writes it.
class ConfigDocument {
  public:
    enum class State { loaded, missing, unreadable };

    ConfigDocument(std::string sharedDirectory, ConfigSaver saver);

    // Reads the file again. A missing file gives the reset configuration (saved at the first
    // change); an unreadable one gives no configuration and blocks every save.
    void reload(FinderMenuKit::FileManagerService& fileManager);

    // Whether another program (the command line, the host) wrote or removed the file since the
    // window last read or wrote it.
    bool changedElsewhere() const;

    State state() const { return state_; }
    const std::string& problem() const { return problem_; }  // when unreadable
    const std::string& path() const { return path_; }
    // The configuration to edit; none while the file does not read.
    const std::optional<FinderMenuKit::FinderMenuConfig>& config() const { return config_; }

    // Refused while the file does not read, so a file the user may still repair is never
    // overwritten; refused too when another program (the command line, the host) changed the
    // file since the window read it, since saving would undo that change. Done under the
    // configuration lock that every writer takes.
    KorvaneLinux::Status save(const FinderMenuKit::FinderMenuConfig& config);

    // With the user's consent: the unreadable file is kept beside under a name of its own
    // (given back), and the reset configuration is saved in its place. Both parts are told,
    // since a copy may be kept and the save still fail.
    struct [[nodiscard]] Recovery {
        std::optional<std::string> keptCopy;
        KorvaneLinux::Status saved = KorvaneLinux::Status::success();
    };
    Recovery startFromDefaults(FinderMenuKit::FileManagerService& fileManager);

  private:
    std::string sharedDirectory_;
    std::string path_;
    ConfigSaver saver_;
    State state_ = State::missing;
    std::string problem_;
    std::optional<FinderMenuKit::FinderMenuConfig> config_;
    // The file as the window last read or wrote it.
    std::optional<KorvaneHost::FileStamp> stamp_;
};

}  // namespace KorvaneSettings
