// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/gettext_localization.h"

#include "linux/message_language.h"

namespace KorvaneFinderSync {

// Ties a message catalogue to one text domain: the constructor sets up the catalogue that later
// lookups read, and the static helpers hand the same domain to the shared language code, so the
// folder search and the lookups mean the same catalogue.
GettextLocalization::GettextLocalization(const std::string& localeDirectory,
                                         const KorvaneLinux::MessageLanguage::Lookup& environment)
    : catalogue_(std::string(textDomain), localeDirectory, environment) {}

std::string GettextLocalization::localizedString(std::string_view key) {
    return catalogue_.text(key);
}

std::optional<std::string> GettextLocalization::catalogueDirectoryBeside(
    const std::string& file, const std::string& relativeDirectory) {
    // The domain decides which file must be present, here korvane-finder-sync.mo under
    // en/LC_MESSAGES.
    return KorvaneLinux::MessageLanguage::catalogueDirectoryBeside(file, relativeDirectory,
                                                                   textDomain);
}

std::string GettextLocalization::defaultLocaleDirectory() {
    return KorvaneLinux::MessageLanguage::programLocaleDirectory(textDomain);
}

void GettextLocalization::adoptUserLocale() {
    KorvaneLinux::MessageLanguage::adoptUserLocale();
}

}  // namespace KorvaneFinderSync
