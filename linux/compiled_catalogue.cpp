// SPDX-License-Identifier: MIT
#include "linux/compiled_catalogue.h"

#include <fcntl.h>

#include <algorithm>

#include "linux/bounded_read.h"
#include "linux/file_descriptor.h"

namespace KorvaneLinux {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint64_t kHeaderSize = 28;

// The part of a key before its NUL: a plural key is its singular, a NUL and its plural, and is
// looked up by the singular.
std::string_view singular(std::string_view key) {
    return key.substr(0, key.find('\0'));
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

std::uint32_t CompiledCatalogue::word(std::uint64_t offset) const {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + i]));
        value |= swapped_ ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return value;
}

std::string_view CompiledCatalogue::text(std::uint64_t offset) const {
    return std::string_view(bytes_).substr(word(offset + 4), word(offset));
}

Result<CompiledCatalogue> CompiledCatalogue::parse(std::string bytes) {
    using Outcome = Result<CompiledCatalogue>;
    CompiledCatalogue catalogue;
    catalogue.bytes_ = std::move(bytes);
    catalogue.bytes_.shrink_to_fit();
    const std::uint64_t size = catalogue.bytes_.size();
    if (size < kHeaderSize)
        return Outcome::failure("not a compiled catalogue");
    if (catalogue.word(0) != kMagic) {
        catalogue.swapped_ = true;
        if (catalogue.word(0) != kMagic)
            return Outcome::failure("not a compiled catalogue");
    }
    // Only the major revision changes the layout that is read here.
    if ((catalogue.word(4) >> 16) != 0)
        return Outcome::failure("a compiled catalogue of an unknown revision");
    catalogue.count_ = catalogue.word(8);
    catalogue.keys_ = catalogue.word(12);
    catalogue.translations_ = catalogue.word(16);
    const std::uint64_t tableSize = catalogue.count_ * 8;
    if (catalogue.keys_ + tableSize > size || catalogue.translations_ + tableSize > size)
        return Outcome::failure("the catalogue's tables lie outside the file");

    // Each check below costs at most the length of the texts it looks at, and those together
    // are held to the file's size before they are looked at.
    std::uint64_t textBytes = 0;
    std::string_view previous;
    for (std::uint64_t i = 0; i < catalogue.count_; ++i) {
        for (const std::uint64_t table : {catalogue.keys_, catalogue.translations_}) {
            const std::uint64_t length = catalogue.word(table + i * 8);
            const std::uint64_t start = catalogue.word(table + i * 8 + 4);
            if (start + length >= size || catalogue.bytes_[start + length] != '\0')
                return Outcome::failure("a text of the catalogue lies outside the file");
            textBytes += length + 1;
            if (textBytes > size)
                return Outcome::failure(
                    "the catalogue's texts overlap: more of them than the "
                    "file holds");
        }
        const std::string_view key = singular(catalogue.text(catalogue.keys_ + i * 8));
        if (i > 0 && key < previous)
            return Outcome::failure("the catalogue's keys are out of order");
        previous = key;
    }

    // The header is the translation of the empty key, which sorts first.
    if (catalogue.count_ > 0 && catalogue.text(catalogue.keys_).empty()) {
        if (const auto forms = pluralForms(catalogue.text(catalogue.translations_))) {
            auto rule = PluralRule::parse(*forms);
            if (!rule)
                return Outcome::failure(rule.reason());
            catalogue.pluralRule_ = std::move(rule).value();
        }
    }
    return catalogue;
}

Result<CompiledCatalogue> CompiledCatalogue::read(const std::string& path) {
    using Outcome = Result<CompiledCatalogue>;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Catalogues are installed files, which a packager may link; what is read is still only a
    // regular file of a bounded size.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid())
        return Outcome::failure("cannot open the folder of " + path);
    auto bytes = BoundedRead::readAt(directory.get(), name, kSizeLimit, path, true);
    if (!bytes)
        return Outcome::failure(bytes.reason());
    if (!bytes->has_value())
        return Outcome::failure(path + " is gone");
    auto catalogue = parse(*std::move(bytes).value());
    if (!catalogue)
        return Outcome::failure(path + ": " + catalogue.reason());
    return catalogue;
}

std::optional<std::string_view> CompiledCatalogue::translation(std::string_view key) const {
    // The empty key is the catalogue's header, never a text.
    if (key.empty())
        return std::nullopt;
    // The keys are in order (checked when parsed), so the table is searched by halves.
    std::uint64_t low = 0;
    std::uint64_t high = count_;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (singular(text(keys_ + middle * 8)) < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == count_ || singular(text(keys_ + low * 8)) != key)
        return std::nullopt;
    return text(translations_ + low * 8);
}

std::optional<std::string_view> CompiledCatalogue::find(std::string_view key) const {
    const auto found = translation(key);
    if (!found)
        return std::nullopt;
    const std::string_view first = singular(*found);
    if (first.empty())
        return std::nullopt;
    return first;
}

std::optional<std::string_view> CompiledCatalogue::findPlural(std::string_view key,
                                                              unsigned long count) const {
    auto forms = translation(key);
    if (!forms)
        return std::nullopt;
    for (unsigned long form = pluralRule_.formFor(count); form > 0; --form) {
        const auto nul = forms->find('\0');
        if (nul == std::string_view::npos)
            return std::nullopt;
        forms->remove_prefix(nul + 1);
    }
    const std::string_view text = singular(*forms);
    if (text.empty())
        return std::nullopt;
    return text;
}

}  // namespace KorvaneLinux
