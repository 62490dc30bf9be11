// SPDX-License-Identifier: MIT
#include "settings/model/settings_text.h"

#include <cstdio>
#include <memory>

#include "linux/message_catalogue.h"
#include "linux/valid_text.h"

namespace KorvaneSettings {
namespace {

// Holds the two translation catalogues behind the window's texts, one for its own and one for the
// menu's. bindCatalogues fills them, and tr and menuText read them through catalogues(). Until
// then the holder is null and lookups give back the key. There is no lock around the holder, so
// binding must not overlap with a lookup.
struct Catalogues {
    KorvaneLinux::MessageCatalogue window;
    KorvaneLinux::MessageCatalogue menu;
};

std::unique_ptr<const Catalogues>& catalogues() {
    static std::unique_ptr<const Catalogues> read;
    return read;
}

}  // namespace

const char* tr(const char* key) {
    const auto& read = catalogues();
    const auto found = read ? read->window.find(key) : std::nullopt;
    // Without a translation the caller's own pointer comes back, valid only as long as the key's
    // storage.
    return found ? found->data() : key;
}

std::string tr(const std::string& key) {
    return tr(key.c_str());
}

std::string menuText(std::string_view key) {
    const auto& read = catalogues();
    return read ? read->menu.text(key) : std::string(key);
}

void bindCatalogues(const std::string& localeDirectory,
                    const KorvaneLinux::MessageLanguage::Lookup& environment) {
    KorvaneLinux::MessageLanguage::adoptUserLocale();
    // Both catalogues are built before the old pair is replaced and destroyed.
    catalogues() = std::make_unique<const Catalogues>(
        Catalogues{KorvaneLinux::MessageCatalogue(kTextDomain, localeDirectory, environment),
                   KorvaneLinux::MessageCatalogue(kMenuTextDomain, localeDirectory, environment)});
    // The window's log is its standard error, as GTK's own messages are.
    for (const auto* catalogue : {&catalogues()->window, &catalogues()->menu}) {
        // An unreadable catalogue is logged and does not stop the window from starting.
        if (!catalogue->reading()) {
            std::fprintf(stderr, "korvane-settings: a catalogue is set aside: %s\n",
                         KorvaneLinux::validUTF8(catalogue->reading().reason()).c_str());
        }
    }
}

}  // namespace KorvaneSettings
