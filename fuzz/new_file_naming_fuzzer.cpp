// SPDX-License-Identifier: MIT
// New-file names are built from a configured base name and extension and tested against the
// folder's contents. The input is NUL-separated: the base name, the extension, then the names
// already taken. The chosen name is never a taken one, and the candidates tried are the base
// name and then its numbered forms from 2 up, all with one and the same extension.
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "menu_kit/files/new_file_naming.h"

using namespace FinderMenuKit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = KorvaneFuzz::split(KorvaneFuzz::text(data, size), '\0');
    const std::string baseName(fields[0]);
    const std::string extension(fields.size() > 1 ? fields[1] : std::string_view());
    const std::set<std::string> taken(fields.size() > 2 ? fields.begin() + 2 : fields.end(),
                                      fields.end());

    std::vector<std::string> asked;
    const std::string chosen =
        NewFileNaming::availableName(baseName, extension, [&](const std::string& candidate) {
            asked.push_back(candidate);
            return taken.contains(candidate);
        });

    KV_FUZZ_CHECK(!taken.contains(chosen));
    KV_FUZZ_CHECK(!asked.empty() && asked.back() == chosen);
    KV_FUZZ_CHECK(asked.size() <= taken.size() + 1);
    for (std::size_t i = 0; i + 1 < asked.size(); ++i)
        KV_FUZZ_CHECK(taken.contains(asked[i]));

    // The first candidate is the base name with the cleaned extension; the rest are numbered.
    KV_FUZZ_CHECK(asked[0].starts_with(baseName));
    const std::string suffix = asked[0].substr(baseName.size());
    if (!suffix.empty()) {
        const std::string cleaned = suffix.substr(1);
        KV_FUZZ_CHECK(suffix.front() == '.' && !cleaned.empty());
        KV_FUZZ_CHECK(cleaned.front() != '.' && cleaned.back() != '.');
        KV_FUZZ_CHECK(extension.find(cleaned) != std::string::npos);
    }
    for (std::size_t i = 1; i < asked.size(); ++i)
        KV_FUZZ_CHECK(asked[i] == baseName + " " + std::to_string(i + 1) + suffix);

    KV_FUZZ_CHECK(NewFileNaming::availableName(baseName, extension, [&](const std::string& name) {
                      return taken.contains(name);
                  }) == chosen);
    return 0;
}
