// SPDX-License-Identifier: MIT
#include "linux/linux_homes.h"

#include <gtest/gtest.h>

#include "linux/testing/environment_override.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneLinux {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;

// Pins down how the home directories follow from the environment, and that host and extension
// arrive at one shared directory. Each test sets all three variables that hostHome() reads, so the
// results do not depend on the account running them.
TEST(LinuxHomesTest, TheHostsHomeFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> korvaneHome, dataHome, home;
        std::string expected;
    };
    // The first row also shows the clean-up of the path: "/t/korvane-home/" loses its trailing
    // slash. In the third, an empty KORVANE_HOME gives way to XDG_DATA_HOME.
    const Case cases[] = {
        {"/t/korvane-home/", "/d", "/h", "/t/korvane-home"},
        {std::nullopt, "/d/data", "/h", "/d/data/korvane"},
        {"", "/d/data", "/h", "/d/data/korvane"},
        {std::nullopt, std::nullopt, "/h/user", "/h/user/.local/share/korvane"},
        // The XDG rules ignore a relative or empty data directory.
        {std::nullopt, "relative/data", "/h/user", "/h/user/.local/share/korvane"},
        {std::nullopt, "", "/h/user", "/h/user/.local/share/korvane"},
    };
    for (const auto& c : cases) {
        Testing::EnvironmentOverride environment;
        environment.set("KORVANE_HOME", c.korvaneHome);
        environment.set("XDG_DATA_HOME", c.dataHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(LinuxHomes::hostHome(), c.expected);
    }
}

TEST(LinuxHomesTest, BothSidesNameOneSharedDirectoryOutsideTheVisibleHome) {
    Testing::EnvironmentOverride environment;
    environment.set("KORVANE_HOME", std::nullopt);
    environment.set("XDG_DATA_HOME", std::nullopt);
    environment.set("HOME", "/home/alice");
    // The two sides start from different homes, the extension's lying inside the host's, yet must
    // yield the same string; otherwise each would look for the shared files in a different place.
    const auto host = Contract::hostSharedDirectory(LinuxHomes::hostHome());
    EXPECT_EQ(Contract::extensionSharedDirectory(LinuxHomes::extensionHome()), host);
    EXPECT_EQ(host,
              "/home/alice/.local/share/korvane/Library/Containers/"
              "com.velbrook.korvane.finder-sync/Data/Library/Application Support/Korvane/");
}

}  // namespace
}  // namespace KorvaneLinux
