// SPDX-License-Identifier: MIT
#include "menu_kit/planning/finder_menu_item_spec.h"

#include <utility>

#include "menu_kit/text/canonical_text.h"

namespace FinderMenuKit {

using Title = FinderMenuItemSpec::Title;

// The three factories set the kind together with the field it uses; the other kind's field keeps
// its default.
Title Title::text(std::string key) {
    Title title;
    title.kind = Kind::text;
    title.keyText = std::move(key);
    return title;
}

Title Title::name(std::string key, std::string name) {
    Title title;
    title.kind = Kind::name;
    title.keyText = std::move(key);
    title.nameValue = std::move(name);
    return title;
}

Title Title::count(std::string key, std::int64_t count) {
    Title title;
    title.kind = Kind::count;
    title.keyText = std::move(key);
    title.countValue = count;
    return title;
}

// The list holds the one argument the key's format takes, or nothing for plain text. The variant's
// type tells a string from a number.
std::vector<FinderMenuItemSpec::FormatArgument> Title::formatArguments() const {
    switch (kind) {
        case Kind::text:
            return {};
        case Kind::name:
            return {FormatArgument(nameValue)};
        case Kind::count:
            return {FormatArgument(countValue)};
    }
    return {};
}

// Strings are compared through canonicallyEqual, not with ==. Different kinds are unequal even
// when their keys match.
bool operator==(const Title& a, const Title& b) {
    if (a.kind != b.kind || !Text::canonicallyEqual(a.keyText, b.keyText))
        return false;
    switch (a.kind) {
        case Title::Kind::text:
            return true;
        case Title::Kind::name:
            return Text::canonicallyEqual(a.nameValue, b.nameValue);
        case Title::Kind::count:
            return a.countValue == b.countValue;
    }
    return false;
}

FinderMenuItemSpec::FinderMenuItemSpec(Command command, Title title, bool skipConfirmation)
    : command(std::move(command)), title(std::move(title)), skipConfirmation(skipConfirmation) {}

// One shared item, built on the first call and returned by reference; a menu section stores a copy
// of it.
const FinderMenuItemSpec& FinderMenuItemSpec::separator() {
    static const FinderMenuItemSpec value = [] {
        // A command has to be present, so CopyPaths fills the place. The isSeparator flag, which
        // takes part in equality, sets this item apart from a real copy item with an empty title.
        FinderMenuItemSpec item(CopyPaths{}, Title::text(""), false);
        item.isSeparator = true;
        return item;
    }();
    return value;
}

}  // namespace FinderMenuKit
