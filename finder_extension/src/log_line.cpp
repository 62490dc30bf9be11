// SPDX-License-Identifier: MIT
#include "finder_extension/src/log_line.h"

#include <array>

namespace KorvaneFinderSync {
namespace {

// Expands log formats in one left-to-right scan. renderLogLine copies plain text, compares what
// follows a % with the kSpecifiers table and hands the next argument to render, which accepts it
// only if the variant holds the wanted type. What cannot be rendered is copied as written, so a
// mismatched format or argument list still gives a readable line and no error.
enum class Wanted { signedInteger, unsignedInteger, string };

struct Specifier {
    std::string_view text;
    Wanted wanted;
};

// Longest first, so that %lld is not read as %ld followed by text.
constexpr std::array<Specifier, 4> kSpecifiers = {{
    {"%{public}s", Wanted::string},
    {"%lld", Wanted::signedInteger},
    {"%ld", Wanted::signedInteger},
    {"%lu", Wanted::unsignedInteger},
}};

// Appends nothing when it returns false, so the caller can put the specifier there instead.
// Signedness counts: a std::uint64_t offered to %ld is refused.
bool render(Wanted wanted, const LogArgument& argument, std::string& line) {
    switch (wanted) {
        case Wanted::signedInteger:
            if (const auto* value = std::get_if<std::int64_t>(&argument)) {
                line += std::to_string(*value);
                return true;
            }
            return false;
        case Wanted::unsignedInteger:
            if (const auto* value = std::get_if<std::uint64_t>(&argument)) {
                line += std::to_string(*value);
                return true;
            }
            return false;
        case Wanted::string:
            if (const auto* value = std::get_if<std::string>(&argument)) {
                line += *value;
                return true;
            }
            return false;
    }
    return false;
}

}  // namespace

std::string renderLogLine(std::string_view format, const std::vector<LogArgument>& arguments) {
    std::string line;
    line.reserve(format.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            line.push_back(format[i++]);
            continue;
        }
        // Consumes no argument. At the end of the format, compare sees just the shorter remainder,
        // so a lone final % does not match.
        if (format.compare(i, 2, "%%") == 0) {
            line.push_back('%');
            i += 2;
            continue;
        }
        const Specifier* found = nullptr;
        for (const auto& specifier : kSpecifiers) {
            if (format.compare(i, specifier.text.size(), specifier.text) == 0) {
                found = &specifier;
                break;
            }
        }
        if (found == nullptr) {
            line.push_back(format[i++]);
            continue;
        }
        const bool rendered =
            next < arguments.size() && render(found->wanted, arguments[next], line);
        // A refused argument is used up too, which keeps the later ones in place: "%ld %lu" with a
        // string and then an unsigned 5 gives "%ld 5".
        if (next < arguments.size())
            ++next;
        if (!rendered)
            line.append(found->text);
        i += found->text.size();
    }
    return line;
}

}  // namespace KorvaneFinderSync
