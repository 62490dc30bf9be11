// SPDX-License-Identifier: MIT
// Compiled catalogues lie where any program of a user who installed under their home can change
// them. The input is the file. A catalogue that reads holds no more than its own bytes, its
// tables fit in them, and every text it gives back is a C string of them.
#include <string>

#include "fuzz/fuzz_support.h"
#include "linux/compiled_catalogue.h"

using KorvaneLinux::CompiledCatalogue;

namespace {

// A text handed out is a C string of the catalogue's own bytes; a read past them is the
// sanitizer's to report.
bool isCString(std::string_view text) {
    return !text.empty() && text.find('\0') == std::string_view::npos &&
           text.data()[text.size()] == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(KorvaneFuzz::text(data, size));
    const auto catalogue = CompiledCatalogue::parse(bytes);
    if (!catalogue)
        return 0;
    KV_FUZZ_CHECK(catalogue->bytesHeld() <= size + 32);
    KV_FUZZ_CHECK(catalogue->size() * 16 + 28 <= size);
    KV_FUZZ_CHECK(!catalogue->find(""));
    // Every key the input could hold: its pieces between NULs, each looked up as a text and as
    // a plural for a few counts.
    for (const std::string_view key : KorvaneFuzz::split(bytes, '\0')) {
        if (const auto found = catalogue->find(key))
            KV_FUZZ_CHECK(isCString(*found));
        for (const unsigned long count : {0ul, 1ul, 2ul, 5ul, 11ul, 101ul}) {
            if (const auto form = catalogue->findPlural(key, count))
                KV_FUZZ_CHECK(isCString(*form));
        }
    }
    for (const unsigned long count : {0ul, 1ul, 3ul, 1000000ul})
        KV_FUZZ_CHECK(catalogue->pluralRule().formFor(count) < catalogue->pluralRule().count());
    return 0;
}
