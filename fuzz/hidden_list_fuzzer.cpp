// SPDX-License-Identifier: MIT
// ".hidden" files are written by any program, and the names the host adds to them are file
// names, which may hold any byte but "/" and NUL. The input's first byte chooses hide (odd) or
// unhide (even); the rest is the file's text and then the names, split at NUL bytes. The
// extension's reading and the host's editing are checked on their own and against each other.
#include <algorithm>
#include <string>
#include <vector>

#include "finder_extension/platform/linux/hidden_names_cache.h"
#include "fuzz/fuzz_support.h"
#include "host/src/hidden_list.h"
#include "linux/hidden_file.h"

using KorvaneFinderSync::HiddenNamesCache;
namespace HiddenList = KorvaneHost::HiddenList;

namespace {

// The lines of a text; a final line feed ends the last line rather than start an empty one.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    for (auto piece : KorvaneFuzz::split(text, '\n'))
        lines.emplace_back(piece);
    if (text.back() == '\n')
        lines.pop_back();
    return lines;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A name the list can hold at all: a line of its own, as both sides read lines.
bool listable(const std::string& name) {
    return KorvaneLinux::HiddenFile::canList(name);
}

// The name a line stands for: both sides set aside the CR of a CR+LF line end.
std::string nameOf(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool namesLine(const std::vector<std::string>& lines, const std::string& name) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return nameOf(line) == name; });
}

void checkParse(const std::string& text) {
    const HiddenNamesCache::Names names = HiddenNamesCache::parse(text);
    for (const auto& name : names)
        KV_FUZZ_CHECK(name.find('\n') == std::string::npos);
    // Lines are read one by one: the names of a text are those of its parts split at a line end.
    const auto end = text.find('\n');
    if (end == std::string::npos)
        return;
    HiddenNamesCache::Names parts = HiddenNamesCache::parse(text.substr(0, end));
    parts.merge(HiddenNamesCache::parse(text.substr(end + 1)));
    KV_FUZZ_CHECK(parts == names);
}

void checkEdit(const std::string& contents, const std::vector<std::string>& names, bool hide) {
    const std::string edited = HiddenList::edited(contents, names, hide);
    KV_FUZZ_CHECK(edited.empty() || edited.back() == '\n');
    KV_FUZZ_CHECK(HiddenList::edited(edited, names, hide) == edited);

    const auto before = linesOf(contents);
    const auto after = linesOf(edited);
    if (hide) {
        // The old lines stay in order; each new line is one listable name, listed once.
        KV_FUZZ_CHECK(after.size() >= before.size() &&
                      std::equal(before.begin(), before.end(), after.begin()));
        for (auto line = after.begin() + static_cast<std::ptrdiff_t>(before.size());
             line != after.end(); ++line) {
            KV_FUZZ_CHECK(contains(names, *line) && listable(*line));
            KV_FUZZ_CHECK(!namesLine(before, *line));
            KV_FUZZ_CHECK(std::count(after.begin(), after.end(), *line) == 1);
        }
        for (const auto& name : names)
            KV_FUZZ_CHECK(!listable(name) || namesLine(after, name));
    } else {
        std::vector<std::string> kept;
        std::copy_if(before.begin(), before.end(), std::back_inserter(kept),
                     [&](const std::string& line) {
                         const std::string name = nameOf(line);
                         return !(listable(name) && contains(names, name));
                     });
        KV_FUZZ_CHECK(after == kept);
    }

    // What the host wrote, the extension reads the same way.
    const HiddenNamesCache::Names seen = HiddenNamesCache::parse(edited);
    for (const auto& name : names) {
        if (!listable(name))
            continue;
        if (hide)
            KV_FUZZ_CHECK(seen.contains(name));
        else
            KV_FUZZ_CHECK(!seen.contains(name));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool hide = data[0] % 2 == 1;
    const auto fields = KorvaneFuzz::split(KorvaneFuzz::text(data + 1, size - 1), '\0');
    const std::string contents(fields.front());
    const std::vector<std::string> names(fields.begin() + 1, fields.end());

    checkParse(contents);
    checkEdit(contents, names, hide);
    return 0;
}
