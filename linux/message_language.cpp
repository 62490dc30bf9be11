// SPDX-License-Identifier: MIT
#include "linux/message_language.h"

#include <glib.h>

#include <clocale>
#include <cstdlib>

#include "linux/glib_handles.h"

namespace KorvaneLinux::MessageLanguage {
namespace {

namespace GLibHandles = GLibHandles;

// The language part of a locale name: "zh" of "zh_TW.UTF-8@variant".
std::string_view languageCode(std::string_view name) {
    // Without a separator the search gives npos and substr keeps the whole name, so "de" stays
    // "de".
    return name.substr(0, name.find_first_of("_.@"));
}

// C and POSIX in any encoding, C.UTF-8 included: the locales of no language.
bool isPlainLocale(std::string_view name) {
    const std::string_view code = languageCode(name);
    return code == "C" || code == "POSIX";
}

bool isChinese(std::string_view name) {
    return languageCode(name) == "zh";
}

}  // namespace

const char* processEnvironment(const char* name) {
    return std::getenv(name);
}

std::vector<std::string> requestedLanguages(const Lookup& environment) {
    auto value = [&environment](const char* name) -> std::string_view {
        const char* text = environment(name);
        return text != nullptr ? text : "";
    };
    std::string locale = "C";
    // An empty variable counts as unset: LANG="" with LC_MESSAGES="it_IT.UTF-8" gives the Italian
    // locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!value(name).empty()) {
            locale = value(name);
            break;
        }
    }
    // This return comes before LANGUAGE is read, so LANGUAGE=de with LC_ALL=C.UTF-8 still gives
    // only "C.UTF-8".
    if (isPlainLocale(locale))
        return {locale};
    std::vector<std::string> languages;
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
        const auto colon = list.find(':');
        // Empty entries are skipped: "de:fr::en" adds "de" and "fr", leaves ":en", where the colon
        // is at 0, and then adds "en" as the last piece.
        if (colon != 0)
            languages.emplace_back(list.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    // Also reached when LANGUAGE holds nothing but colons, so the result is never empty.
    if (languages.empty())
        languages.push_back(locale);
    return languages;
}

std::optional<std::string> choose(const std::vector<std::string>& requested,
                                  const std::function<bool(const std::string&)>& hasCatalogue) {
    const auto english = [&hasCatalogue]() -> std::optional<std::string> {
        if (hasCatalogue("en"))
            return std::string("en");
        return std::nullopt;
    };
    // The order of the checks matters. A plain locale or a Chinese one ends the search even if
    // later entries have catalogues: "fr", "zh_TW", "de" gives the source texts when there is no
    // French catalogue, not German.
    for (const std::string& language : requested) {
        if (isPlainLocale(language))
            return english();
        if (isChinese(language))
            return std::nullopt;
        // The name is returned as requested, for example "de_AT.UTF-8" even when the folder "de"
        // serves it; catalogueFile() does the fallback again when the file is needed.
        if (hasCatalogue(language))
            return language;
    }
    return english();
}

std::optional<std::string> catalogueFile(const std::string& localeDirectory,
                                         std::string_view domain, const std::string& language) {
    const std::string file = std::string(domain) + ".mo";
    // GLib lists the variants from the most specific to the least and ends them with null, so the
    // first file found is the closest match.
    const GLibHandles::Strv variants(g_get_locale_variants(language.c_str()));
    for (gchar** variant = variants.get(); *variant != nullptr; ++variant) {
        const GLibHandles::Chars path(g_build_filename(localeDirectory.c_str(), *variant,
                                                       "LC_MESSAGES", file.c_str(), nullptr));
        // A directory that happens to bear the catalogue's name does not count.
        if (g_file_test(path.get(), G_FILE_TEST_IS_REGULAR))
            return std::string(path.get());
    }
    return std::nullopt;
}

bool hasCatalogue(const std::string& localeDirectory, std::string_view domain,
                  const std::string& language) {
    return catalogueFile(localeDirectory, domain, language).has_value();
}

std::optional<std::string> catalogueDirectoryBeside(const std::string& file,
                                                    const std::string& relativeDirectory,
                                                    std::string_view domain) {
    const GLibHandles::Chars folder(g_path_get_dirname(file.c_str()));
    const GLibHandles::Chars candidate(
        g_build_filename(folder.get(), relativeDirectory.c_str(), nullptr));
    // The English catalogue serves as the marker, so a folder holding only other languages is not
    // accepted.
    const GLibHandles::Chars catalogue(g_build_filename(
        candidate.get(), "en", "LC_MESSAGES", (std::string(domain) + ".mo").c_str(), nullptr));
    if (!g_file_test(catalogue.get(), G_FILE_TEST_IS_REGULAR))
        return std::nullopt;
    return GLibHandles::takeString(g_canonicalize_filename(candidate.get(), nullptr));
}

std::string programLocaleDirectory(std::string_view domain) {
    // The link gives the path of the executable itself, however it was started; when it cannot be
    // read the result is null and the configured directory is used.
    const GLibHandles::Chars executable(g_file_read_link("/proc/self/exe", nullptr));
    if (executable) {
        if (auto beside = catalogueDirectoryBeside(executable.get(), "../share/locale", domain))
            return *beside;
    }
    return KV_INSTALL_LOCALEDIR;
}

void adoptUserLocale() {
    // If the user's locale is not installed this call fails and changes nothing, which leaves a
    // fresh process in "C"; the query below therefore looks at what is really in force.
    std::setlocale(LC_ALL, "");
    const char* type = std::setlocale(LC_CTYPE, nullptr);
    // Only the character type is replaced, so the other categories keep what the user's locale
    // gave them.
    if (type == nullptr || isPlainLocale(type))
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace KorvaneLinux::MessageLanguage
