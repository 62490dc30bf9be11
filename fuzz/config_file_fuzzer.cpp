// SPDX-License-Identifier: MIT
// The configuration file is written by another program and read at every host event: whatever
// it holds is read without failing beyond ReadError, and what is read survives writing and
// reading again unchanged.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu_kit/config/config_file.h"

using namespace FinderMenuKit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document = KorvaneFuzz::text(data, size);

    // Any other exception escapes and counts as a crash.
    std::optional<FinderMenuConfig> first;
    try {
        first = ConfigFile::read(document);
    } catch (const ConfigFile::ReadError&) {
    }
    KV_FUZZ_CHECK(ConfigFile::tryRead(document).has_value() == first.has_value());
    if (!first)
        return 0;

    const std::string written = ConfigFile::write(*first);
    const std::optional<FinderMenuConfig> second = ConfigFile::tryRead(written);
    KV_FUZZ_CHECK(second.has_value());
    KV_FUZZ_CHECK(*second == *first);
    // Record equality forgives Unicode normal forms; the texts must survive byte for byte.
    KV_FUZZ_CHECK(ConfigFile::write(*second) == written);
    return 0;
}
