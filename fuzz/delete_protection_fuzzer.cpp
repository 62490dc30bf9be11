// SPDX-License-Identifier: MIT
// Delete protection judges paths that arrive in click messages against the user's home path.
// The input is the path and the home path, split at the first NUL. The answer never depends on
// trailing slashes or the Unicode normal form, and the fixed tables are protected whatever the
// home path is.
#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu_kit/files/delete_protection.h"
#include "menu_kit/text/canonical_text.h"

using namespace FinderMenuKit;
using DeleteProtection::Reason;

namespace {

std::string mapped(const std::string& text, int options) {
    utf8proc_uint8_t* result = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &result,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | options));
    KV_FUZZ_CHECK(length >= 0);
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(result, &std::free);
    return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = KorvaneFuzz::text(data, size);
    const auto cut = input.find('\0');
    const std::string path(input.substr(0, cut));
    const std::string home(cut == std::string_view::npos ? std::string_view()
                                                         : input.substr(cut + 1));

    const std::optional<Reason> reason = DeleteProtection::reason(path, home);
    KV_FUZZ_CHECK(DeleteProtection::reason(path, home) == reason);
    if (!path.empty())
        KV_FUZZ_CHECK(DeleteProtection::reason(path + "/", home) == reason);
    if (!home.empty())
        KV_FUZZ_CHECK(DeleteProtection::reason(path, home + "//") == reason);
    if (Text::isValidUTF8(path) && Text::isValidUTF8(home)) {
        for (const int form : {UTF8PROC_DECOMPOSE, UTF8PROC_COMPOSE}) {
            KV_FUZZ_CHECK(DeleteProtection::reason(mapped(path, form), mapped(home, form)) ==
                          reason);
        }
    }

    const std::string normalizedHome = DeleteProtection::normalize(home);
    KV_FUZZ_CHECK(DeleteProtection::normalize(normalizedHome) == normalizedHome);
    KV_FUZZ_CHECK(DeleteProtection::reason("/", home) == Reason::disk);
    KV_FUZZ_CHECK(DeleteProtection::reason(home, home) ==
                  (normalizedHome == "/" ? Reason::disk : Reason::homeDirectory));
    for (const std::string_view root : DeleteProtection::systemRoots)
        KV_FUZZ_CHECK(DeleteProtection::reason(root, home).has_value());
    for (const std::string_view folder : DeleteProtection::homeFolders) {
        KV_FUZZ_CHECK(
            DeleteProtection::reason(normalizedHome + "/" + std::string(folder), home).has_value());
    }
    return 0;
}
