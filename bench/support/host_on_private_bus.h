// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <optional>
#include <string>
#include <vector>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneBench {

// The reference host, `korvane-host serve`, on a session bus of this process's own (exported to
// the programs it starts), with its home and a work folder in a temporary folder. The process's
// KORVANE_HOME points there too, so an extension made afterwards shares its files.
class HostOnPrivateBus {
  public:
    // `configText`, when given, is the configuration file the host finds at start.
    explicit HostOnPrivateBus(const std::optional<std::string>& configText = std::nullopt);
    ~HostOnPrivateBus();
    HostOnPrivateBus(const HostOnPrivateBus&) = delete;
    HostOnPrivateBus& operator=(const HostOnPrivateBus&) = delete;

    // A folder for the clicks to act in.
    const std::string& workFolder() const { return work_; }
    std::string sharedDirectory() const;

  private:
    FinderMenuKit::Testing::TemporaryDirectory dir_;
    std::string work_;
    GPid pid_ = 0;
};

// Runs a program to its end with its output thrown away; false when it failed to start or end.
bool runQuietly(const std::vector<std::string>& argv);

}  // namespace KorvaneBench
