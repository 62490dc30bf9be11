// SPDX-License-Identifier: MIT
#include "linux/compiled_catalogue.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

namespace KorvaneLinux {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;

// The fixed words of a catalogue in the byte order it was written in.
class Words {
  public:
    explicit Words(std::string_view bytes) : bytes_(bytes) {}

    bool chooseOrder() {
        if (bytes_.size() < 28)
            return false;
        swapped_ = false;
        if (at(0) == kMagic)
            return true;
        swapped_ = true;
        return at(0) == kMagic;
    }

    // The word at byte `offset`, which the caller has checked lies inside.
    std::uint32_t at(std::uint64_t offset) const {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte =
                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + i]));
            word |= swapped_ ? byte << (8 * (3 - i)) : byte << (8 * i);
        }
        return word;
    }

    std::uint64_t size() const { return bytes_.size(); }

    // The string that the table entry at `offset` describes (a length, then where it starts);
    // false when the entry or the string lies outside the file.
    bool string(std::uint64_t offset, std::string_view& text) const {
        if (offset + 8 > size())
            return false;
        const std::uint64_t length = at(offset);
        const std::uint64_t start = at(offset + 4);
        if (start + length > size())
            return false;
        text = bytes_.substr(start, length);
        return true;
    }

  private:
    std::string_view bytes_;
    bool swapped_ = false;
};

// The pieces of `text` between NUL bytes: a key's singular and plural, or a text's forms.
std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> found;
    for (;;) {
        const auto nul = text.find('\0');
        found.emplace_back(text.substr(0, nul));
        if (nul == std::string_view::npos)
            return found;
        text.remove_prefix(nul + 1);
    }
}

// The value of the header's Plural-Forms line.
std::optional<std::string_view> pluralForms(std::string_view header) {
    constexpr std::string_view name = "Plural-Forms:";
    for (std::size_t line = 0; line < header.size();) {
        const std::size_t end = std::min(header.find('\n', line), header.size());
        const std::string_view text = header.substr(line, end - line);
        if (text.starts_with(name))
            return text.substr(name.size());
        line = end + 1;
    }
    return std::nullopt;
}

}  // namespace

Result<CompiledCatalogue> CompiledCatalogue::parse(std::string_view bytes) {
    Words words(bytes);
    if (!words.chooseOrder())
        return Result<CompiledCatalogue>::failure("not a compiled catalogue");
    // Only the major revision changes the layout that is read here.
    if ((words.at(4) >> 16) != 0)
        return Result<CompiledCatalogue>::failure("a compiled catalogue of an unknown revision");
    const std::uint64_t count = words.at(8);
    const std::uint64_t keys = words.at(12);
    const std::uint64_t translations = words.at(16);
    if (keys + count * 8 > words.size() || translations + count * 8 > words.size())
        return Result<CompiledCatalogue>::failure("the catalogue's tables lie outside the file");
    CompiledCatalogue catalogue;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view key;
        std::string_view translation;
        if (!words.string(keys + i * 8, key) || !words.string(translations + i * 8, translation))
            return Result<CompiledCatalogue>::failure(
                "a text of the catalogue lies outside the file");
        if (key.empty()) {
            if (const auto forms = pluralForms(translation)) {
                auto rule = PluralRule::parse(*forms);
                if (!rule)
                    return Result<CompiledCatalogue>::failure(rule.reason());
                catalogue.pluralRule_ = std::move(rule).value();
            }
            continue;
        }
        // A plural key is its singular, a NUL and its plural; it is looked up by the singular.
        const std::string singular(key.substr(0, key.find('\0')));
        catalogue.entries_[singular] = pieces(translation);
    }
    return catalogue;
}

Result<CompiledCatalogue> CompiledCatalogue::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<CompiledCatalogue>::failure("cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return Result<CompiledCatalogue>::failure("cannot read " + path);
    auto catalogue = parse(bytes.str());
    if (!catalogue)
        return Result<CompiledCatalogue>::failure(path + ": " + catalogue.reason());
    return catalogue;
}

const std::string* CompiledCatalogue::find(std::string_view key) const {
    const auto entry = entries_.find(key);
    if (entry == entries_.end() || entry->second.front().empty())
        return nullptr;
    return &entry->second.front();
}

const std::string* CompiledCatalogue::findPlural(std::string_view key, unsigned long count) const {
    const auto entry = entries_.find(key);
    if (entry == entries_.end())
        return nullptr;
    const unsigned long form = pluralRule_.formFor(count);
    if (form >= entry->second.size() || entry->second[form].empty())
        return nullptr;
    return &entry->second[form];
}

}  // namespace KorvaneLinux
