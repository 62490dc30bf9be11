// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "finder_extension/platform/localization.h"
#include "linux/message_catalogue.h"
#include "linux/message_language.h"

namespace KorvaneFinderSync {

// Translations from the gettext catalogues of the text domain "korvane-finder-sync": the key is
// the msgid, and a key without a translation comes back unchanged. The language follows the rule
// the host and the settings window follow too (KorvaneLinux::MessageLanguage).
class GettextLocalization final : public Localization {
  public:
    static constexpr std::string_view textDomain = "korvane-finder-sync";

    // The catalogues under `localeDirectory` (the directory holding LANG/LC_MESSAGES/), in the
    // language `environment` asks for.
    explicit GettextLocalization(const std::string& localeDirectory,
                                 const KorvaneLinux::MessageLanguage::Lookup& environment =
                                     KorvaneLinux::MessageLanguage::processEnvironment);

    std::string localizedString(std::string_view key) override;

    // Whether a chosen catalogue was set aside, and why (KorvaneLinux::MessageCatalogue::reading).
    const KorvaneLinux::Status& reading() const { return catalogue_.reading(); }

    // The catalogues of a program: "../share/locale" beside its executable when that holds
    // ours (the build tree and an install under any prefix alike), else the configured
    // install location.
    static std::string defaultLocaleDirectory();

    // The folder `relativeDirectory` from the folder that holds `file`, when it holds our
    // English catalogue; how a loaded module finds the catalogues installed with it.
    static std::optional<std::string> catalogueDirectoryBeside(
        const std::string& file, const std::string& relativeDirectory);

    // Takes the user's locale for the process (KorvaneLinux::MessageLanguage::adoptUserLocale).
    static void adoptUserLocale();

  private:
    KorvaneLinux::MessageCatalogue catalogue_;
};

}  // namespace KorvaneFinderSync
