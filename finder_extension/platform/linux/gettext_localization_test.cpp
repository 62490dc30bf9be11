// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/gettext_localization.h"

#include <gtest/gtest.h>

#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneFinderSync {
namespace {

using FinderMenuKit::Testing::TemporaryDirectory;

// Checks which locale folder is found from the path of an installed file, using empty files in
// temporary trees. From extensions-4, the four steps up pass nautilus, x86_64-linux-gnu and lib to
// reach the prefix, such as usr.
constexpr const char* kModuleToLocale = "../../../../share/locale";

TEST(GettextLocalizationTest, AModuleFindsTheCataloguesInstalledWithItUnderAnyPrefix) {
    TemporaryDirectory dir;
    for (const std::string prefix : {"usr", "opt/korvane"}) {
        const std::string module =
            dir.write(prefix + "/lib/x86_64-linux-gnu/nautilus/extensions-4/module.so", "");
        EXPECT_EQ(GettextLocalization::catalogueDirectoryBeside(module, kModuleToLocale),
                  std::nullopt)
            << "no catalogue yet under " << prefix;
        // An empty catalogue is enough, since the search goes by the file's presence and not its
        // content.
        dir.write(prefix + "/share/locale/en/LC_MESSAGES/korvane-finder-sync.mo", "");
        // The expected path has no ".." left in it.
        EXPECT_EQ(GettextLocalization::catalogueDirectoryBeside(module, kModuleToLocale),
                  dir.path() + "/" + prefix + "/share/locale");
    }
}

TEST(GettextLocalizationTest, OnlyOurOwnEnglishCatalogueCounts) {
    TemporaryDirectory dir;
    const std::string program = dir.write("prefix/bin/program", "");
    dir.write("prefix/share/locale/en/LC_MESSAGES/another-domain.mo", "");
    dir.write("prefix/share/locale/de/LC_MESSAGES/korvane-finder-sync.mo", "");
    // A directory with the right name in the right place must not pass for a catalogue.
    dir.makeDirectory("prefix/share/locale/en/LC_MESSAGES/korvane-finder-sync.mo");
    EXPECT_EQ(GettextLocalization::catalogueDirectoryBeside(program, "../share/locale"),
              std::nullopt);
}

}  // namespace
}  // namespace KorvaneFinderSync
