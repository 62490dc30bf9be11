// SPDX-License-Identifier: MIT
// Uses a piece of each part of the kit that needs a library of its own: the JSON configuration,
// HMAC-SHA256 (libcrypto) and canonical text (utf8proc). Prints "kit ok" when all agree.
#include <iostream>

#include "menu_kit/config/config_file.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/files/finder_placeholder.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/canonical_text.h"

int main() {
    using namespace FinderMenuKit;
    const FinderMenuConfig config = FinderMenuConfig::defaultConfiguration();
    const bool configReadsBack = ConfigFile::read(ConfigFile::write(config)) == config;

    // The well-known example of HMAC-SHA256 begins f7 bc 83 f4.
    const auto code =
        FinderMessageSigning::hmacSHA256("key", "The quick brown fox jumps over the lazy dog");
    const bool signs = code && (*code)[0] == 0xf7 && (*code)[1] == 0xbc && (*code)[2] == 0x83 &&
                       (*code)[3] == 0xf4;

    // "é" composed and decomposed are one text.
    const bool canonical = Text::canonicallyEqual("\xc3\xa9", "e\xcc\x81");

    FinderPlaceholder::Input input{{"/tmp/a.txt"}, "/tmp", false, {}};
    const bool expands = FinderPlaceholder::expand({"--cwd={folder}", "{name}"}, input) ==
                         std::vector<std::string>{"--cwd=/tmp", "a.txt"};

    if (!(configReadsBack && signs && canonical && expands)) {
        std::cerr << "kit consumer: config " << configReadsBack << ", signing " << signs
                  << ", canonical text " << canonical << ", placeholders " << expands << "\n";
        return 1;
    }
    std::cout << "kit ok\n";
    return 0;
}
