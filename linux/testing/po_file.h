// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneLinux::Testing {

// A translation catalogue's source (.po) as the coverage tests read it: each msgid with its
// translations, continuation lines joined and escapes resolved.
struct PoFile {
    struct Entry {
        // One msgstr, or one msgstr[N] per plural form.
        std::vector<std::string> translations;
        bool plural = false;
    };

    std::string header;
    std::map<std::string, Entry> entries;
    // Lines that are neither a comment, a keyword line nor a continuation.
    std::vector<std::string> unreadable;

    // The nplurals of the header's Plural-Forms, when it states one.
    std::optional<unsigned long> pluralCount() const;
};

PoFile readPoFile(const std::filesystem::path& path);

// The text of a C or PO string literal's inside, escapes resolved.
std::string unescaped(const std::string& literal);

}  // namespace KorvaneLinux::Testing
