// SPDX-License-Identifier: MIT
#include "host/src/host_text.h"

#include <cstdio>

#include "linux/message_language.h"
#include "linux/valid_text.h"

namespace KorvaneHost::HostText {
namespace {

// Looks up the host's texts by key in one shared catalogue and puts values into their "%s" places.
// The catalogue is built at the first lookup, and a failure to read it is logged once while
// lookups go on. The scan walks the pattern alone, so a "%s" inside an inserted value is never
// replaced.
std::string filled(const std::string& pattern, std::initializer_list<std::string_view> values) {
    std::string result;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // With no value left, a further "%s" is copied as it stands: "%s/%s" with only "a" gives
        // "a/%s". A lone "%" at the end is copied too.
        if (pattern.compare(i, 2, "%s") == 0 && value != values.end()) {
            result += *value++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

}  // namespace

const KorvaneLinux::MessageCatalogue& catalogue() {
    static const KorvaneLinux::MessageCatalogue instance = [] {
        KorvaneLinux::MessageCatalogue read(
            std::string(textDomain),
            KorvaneLinux::MessageLanguage::programLocaleDirectory(textDomain));
        // The host's log is its standard error, as GioDesktop::log writes it.
        if (!read.reading()) {
            std::fprintf(stderr, "korvane-host: a catalogue is set aside: %s\n",
                         KorvaneLinux::validUTF8(read.reading().reason()).c_str());
            std::fflush(stderr);
        }
        return read;
    }();
    return instance;
}

std::string localized(std::string_view key) {
    return catalogue().text(key);
}

std::string format(std::string_view key, std::initializer_list<std::string_view> values) {
    return filled(localized(key), values);
}

std::string counted(std::string_view key, std::size_t count) {
    const std::string number = std::to_string(count);
    return filled(catalogue().plural(key, key, count), {number});
}

}  // namespace KorvaneHost::HostText
