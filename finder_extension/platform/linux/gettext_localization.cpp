#include "finder_extension/platform/linux/gettext_localization.h"

#include <glib.h>
#include <libintl.h>

#include <clocale>
#include <cstring>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync {

GettextLocalization::GettextLocalization(const std::string& localeDirectory) {
    const std::string domain(textDomain);
    bindtextdomain(domain.c_str(), localeDirectory.c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
}

std::string GettextLocalization::localizedString(std::string_view key) {
    // gettext answers the empty msgid with the catalogue's header.
    if (key.empty())
        return {};
    const std::string msgid(key);
    return dgettext(std::string(textDomain).c_str(), msgid.c_str());
}

std::optional<std::string> GettextLocalization::catalogueDirectoryBeside(
    const std::string& file, const std::string& relativeDirectory) {
    KorvaneLinux::GLibHandles::Chars folder(g_path_get_dirname(file.c_str()));
    KorvaneLinux::GLibHandles::Chars candidate(
        g_build_filename(folder.get(), relativeDirectory.c_str(), nullptr));
    KorvaneLinux::GLibHandles::Chars catalogue(g_build_filename(
        candidate.get(), "en", "LC_MESSAGES", (std::string(textDomain) + ".mo").c_str(), nullptr));
    if (!g_file_test(catalogue.get(), G_FILE_TEST_IS_REGULAR))
        return std::nullopt;
    return KorvaneLinux::GLibHandles::takeString(g_canonicalize_filename(candidate.get(), nullptr));
}

std::string GettextLocalization::defaultLocaleDirectory() {
    KorvaneLinux::GLibHandles::Chars executable(g_file_read_link("/proc/self/exe", nullptr));
    if (executable) {
        if (auto beside = catalogueDirectoryBeside(executable.get(), "../share/locale"))
            return *beside;
    }
    return KV_INSTALL_LOCALEDIR;
}

void GettextLocalization::adoptUserLocale() {
    std::setlocale(LC_ALL, "");
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
        std::strcmp(messages, "POSIX") == 0) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

}  // namespace KorvaneFinderSync
