// SPDX-License-Identifier: MIT
#include "linux/testing/po_file.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace KorvaneLinux::Testing {

// Reads a .po file line by line into a PoFile. readPoFile() matches a line against one pattern,
// keeps a pointer to the string that the current keyword fills and appends the unescaped() literal
// to it, so a continuation line lands in the same string. An entry is stored when the next msgid
// or the end of the file arrives; the one with an empty msgid becomes the header, which
// pluralCount() searches.
std::string unescaped(const std::string& literal) {
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            text.push_back(literal[i]);
            continue;
        }
        const char next = literal[++i];
        text.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
    }
    return text;
}

std::optional<unsigned long> PoFile::pluralCount() const {
    static const std::regex count(R"(Plural-Forms:\s*nplurals\s*=\s*([0-9]+))");
    std::smatch match;
    if (!std::regex_search(header, match, count))
        return std::nullopt;
    return std::stoul(match[1]);
}

PoFile readPoFile(const std::filesystem::path& path) {
    PoFile file;
    std::ifstream in(path, std::ios::binary);
    std::string msgid;
    bool seenId = false;
    PoFile::Entry entry;
    std::string* current = nullptr;
    std::string ignored;
    auto flush = [&] {
        if (seenId) {
            // A msgid that occurs twice keeps the later entry.
            if (msgid.empty())
                file.header = entry.translations.empty() ? "" : entry.translations.front();
            else
                file.entries[msgid] = entry;
        }
        msgid.clear();
        seenId = false;
        entry = {};
        // The pointer may refer to a string inside the entry just reset, so it is dropped with it.
        current = nullptr;
    };
    const std::regex quoted(
        R"re(^(msgid|msgid_plural|msgstr(?:\[[0-9]+\])?)?\s*"((?:[^"\\]|\\.)*)"\s*$)re");
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, quoted)) {
            if (!line.empty() && line[0] != '#')
                file.unreadable.push_back(line);
            continue;
        }
        const std::string keyword = match[1];
        if (keyword == "msgid") {
            flush();
            seenId = true;
            current = &msgid;
        } else if (keyword == "msgid_plural") {
            // The plural key of a Chinese text is the same text; only the forms count.
            entry.plural = true;
            // Gives the plural key and its continuation lines a place to go; otherwise they would
            // be appended to msgid.
            ignored.clear();
            current = &ignored;
        } else if (keyword.starts_with("msgstr")) {
            entry.translations.emplace_back();
            // Growing the vector can move its strings, so the pointer is taken anew after each
            // addition.
            current = &entry.translations.back();
        }
        if (current != nullptr)
            *current += unescaped(match[2]);
    }
    flush();
    return file;
}

}  // namespace KorvaneLinux::Testing
