// SPDX-License-Identifier: MIT
#include "settings/model/settings_text.h"

#include <memory>

#include "linux/message_catalogue.h"

namespace KorvaneSettings {
namespace {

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
    catalogues() = std::make_unique<const Catalogues>(
        Catalogues{KorvaneLinux::MessageCatalogue(kTextDomain, localeDirectory, environment),
                   KorvaneLinux::MessageCatalogue(kMenuTextDomain, localeDirectory, environment)});
}

}  // namespace KorvaneSettings
