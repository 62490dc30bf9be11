// SPDX-License-Identifier: MIT
#include "menu_kit/config/text_equality.h"

#include <algorithm>
#include <utility>

#include "menu_kit/text/canonical_text.h"

namespace FinderMenuKit::TextEquality {

// Compares texts, optionals, lists and maps by the meaning of their characters rather than their
// bytes. The container overloads all come down to the canonical text comparison, and the map
// overload tries a cheap pairwise pass before it decomposes and sorts copies of both maps.
bool equal(const std::string& a, const std::string& b) {
    return Text::canonicallyEqual(a, b);
}

bool equal(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Both are empty or both are set here, so testing one is enough before dereferencing the two.
    return !a || equal(*a, *b);
}

bool equal(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::string& x, const std::string& y) { return equal(x, y); });
}

bool equal(const std::map<std::string, std::string>& a,
           const std::map<std::string, std::string>& b) {
    // The pairwise pass below has no end for b, so unequal sizes must leave here or it could read
    // past b.
    if (a.size() != b.size())
        return false;
    if (std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
            return x.first == y.first && equal(x.second, y.second);
        })) {
        // Only success is final: a mismatch may just mean that equal keys stand at different
        // positions.
        return true;
    }
    // Keys spelled in different normal forms sort apart: compare the decomposed entries.
    using Entries = std::vector<std::pair<std::string, std::string>>;
    auto decomposed = [](const std::map<std::string, std::string>& map) {
        Entries entries;
        entries.reserve(map.size());
        for (const auto& [key, value] : map) {
            entries.emplace_back(Text::canonicalDecomposition(key),
                                 Text::canonicalDecomposition(value));
        }
        // Decomposing changes the order: precomposed "é" (C3 A9) sorts after "f", decomposed (65
        // CC 81) before it.
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    return decomposed(a) == decomposed(b);
}

}  // namespace FinderMenuKit::TextEquality
