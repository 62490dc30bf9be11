// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "finder_extension/platform/file_url.h"
#include "finder_extension/platform/image.h"

namespace KorvaneFinderSync {

// Keeps a registration alive; dropping it does not unregister (registrations last for the
// life of the process).
using ObserverToken = std::shared_ptr<void>;

enum class VolumeEventName { didMount, didUnmount, didRenameVolume };

// A user-info value: the URL keys normally hold URLs, but anything else may stand there.
using UserInfoValue = std::variant<FileURL, std::string>;

struct VolumeEvent {
    VolumeEventName name = VolumeEventName::didMount;
    std::optional<std::map<std::string, UserInfoValue>> userInfo;
};

inline constexpr std::string_view volumeURLKey = "NSWorkspaceVolumeURLKey";
inline constexpr std::string_view volumeOldURLKey = "NSWorkspaceVolumeOldURLKey";

// Applications, icons and volume events.
class Workspace {
  public:
    virtual ~Workspace() = default;

    // How many running applications carry the bundle identifier.
    virtual int runningApplicationCount(std::string_view bundleID) = 0;
    // Where the application with the bundle identifier is installed, or nothing.
    virtual std::optional<FileURL> urlForApplication(std::string_view bundleID) = 0;
    // Starts the application with these variables added to its environment, without bringing
    // it to the front or asking the user; an instance already running is not started again.
    // `completion` runs on another thread with the error's description, or nothing.
    virtual void openApplication(
        const FileURL& application, const std::map<std::string, std::string>& environment,
        std::function<void(std::optional<std::string> error)> completion) = 0;
    // The icon of the file at the path.
    virtual ImageRef iconForFile(const std::string& path) = 0;
    // Volume events are delivered on the main thread.
    virtual ObserverToken observeVolumeEvents(VolumeEventName name,
                                              std::function<void(const VolumeEvent&)> handler) = 0;
};

}  // namespace KorvaneFinderSync
