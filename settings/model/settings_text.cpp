#include "settings/model/settings_text.h"

#include <libintl.h>

#include <clocale>
#include <cstring>

namespace KorvaneSettings {

const char* tr(const char* key) {
    // An empty msgid would give the catalogue's header.
    return *key == '\0' ? key : dgettext(kTextDomain, key);
}

std::string tr(const std::string& key) {
    return tr(key.c_str());
}

std::string menuText(std::string_view key) {
    const std::string text(key);
    return text.empty() ? text : std::string(dgettext(kMenuTextDomain, text.c_str()));
}

void bindCatalogues(const std::string& localeDirectory) {
    std::setlocale(LC_ALL, "");
    // gettext ignores LANGUAGE in the C locale, which a bare session often has.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
        std::strcmp(messages, "POSIX") == 0) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    for (const char* domain : {kTextDomain, kMenuTextDomain}) {
        bindtextdomain(domain, localeDirectory.c_str());
        bind_textdomain_codeset(domain, "UTF-8");
    }
    textdomain(kTextDomain);
}

}  // namespace KorvaneSettings
