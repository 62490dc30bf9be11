// SPDX-License-Identifier: MIT
#include "settings/model/preset_provider.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "host/shared_state/linux_preset_app.h"
#include "linux/testing/environment_override.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneSettings {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

FinderMenuKit::ExternalAppPreset linuxPreset(const std::string& desktopID) {
    const auto presets = LinuxPresetProvider().presets();
    auto found = std::find_if(presets.begin(), presets.end(),
                              [&](const auto& preset) { return preset.bundleID == desktopID; });
    EXPECT_NE(found, presets.end()) << desktopID;
    return found == presets.end() ? FinderMenuKit::ExternalAppPreset{} : *found;
}

// A terminal picked in the window must open in the chosen folder, as the host's own preset
// command has it; its desktop entry hands the folder to xterm as the shell to run.
TEST(PresetProviderTest, AKnownTerminalIsTheAppTheHostsPresetCommandAdds) {
    TemporaryDirectory temp;
    const std::string bin = temp.makeDirectory("bin");
    const std::string xterm = temp.write("bin/xterm", "#!/bin/sh\n");
    ::chmod(xterm.c_str(), 0755);
    KorvaneLinux::Testing::EnvironmentOverride environment;
    environment.set("PATH", bin);

    const auto chosen =
        appFromPreset(linuxPreset("debian-xterm"), "/usr/share/applications/debian-xterm.desktop");
    auto added = KorvaneHost::appFromLinuxPreset(*KorvaneHost::findLinuxPreset("xterm"));
    ASSERT_TRUE(added.ok()) << added.reason();
    EXPECT_EQ(chosen.path, xterm);
    EXPECT_EQ(chosen.path, added->path);
    EXPECT_EQ(chosen.arguments, added->arguments);
    EXPECT_TRUE(chosen.arguments.empty());
    EXPECT_EQ(chosen.bundleID, "debian-xterm");
    EXPECT_TRUE(chosen.passesDirectory);
    EXPECT_TRUE(chosen.showsInMenu);

    // Its entry installed but its program not on PATH: the entry is what there is.
    const auto konsole =
        appFromPreset(linuxPreset("org.kde.konsole"), "/x/org.kde.konsole.desktop");
    EXPECT_EQ(konsole.path, "/x/org.kde.konsole.desktop");
    EXPECT_EQ(konsole.bundleID, "org.kde.konsole");
    EXPECT_FALSE(KorvaneHost::appFromLinuxPreset(*KorvaneHost::findLinuxPreset("konsole")).ok());
}

}  // namespace
}  // namespace KorvaneSettings
