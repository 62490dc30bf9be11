// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "menu_kit/messaging/finder_click_payload.h"
#include "menu_kit/text/uuid.h"

namespace FinderMenuKit {

// One planned menu item: what a click does and how its title is made.
struct FinderMenuItemSpec {
    // Ask the host application to carry out the action; itemID names the configuration record
    // the item stands for.
    struct Send {
        FinderClickPayload::Action action = FinderClickPayload::Action::openWithApp;
        std::optional<UUID> itemID;
        friend bool operator==(const Send&, const Send&) = default;
    };
    struct CopyPaths {
        friend bool operator==(const CopyPaths&, const CopyPaths&) = default;
    };
    struct CopyFileNames {
        friend bool operator==(const CopyFileNames&, const CopyFileNames&) = default;
    };
    struct LaunchHost {
        friend bool operator==(const LaunchHost&, const LaunchHost&) = default;
    };
    using Command = std::variant<Send, CopyPaths, CopyFileNames, LaunchHost>;

    using FormatArgument = std::variant<std::string, std::int64_t>;

    // A localization key, and for `name` and `count` the one argument its printf-style format
    // takes (%@ and %lld).
    struct Title {
        enum class Kind { text, name, count };
        Kind kind = Kind::text;
        std::string keyText;
        std::string nameValue;        // `name` only
        std::int64_t countValue = 0;  // `count` only

        static Title text(std::string key);
        static Title name(std::string key, std::string name);
        static Title count(std::string key, std::int64_t count);

        const std::string& key() const { return keyText; }
        std::vector<FormatArgument> formatArguments() const;

        // Compares the kind and the payload that kind carries.
        friend bool operator==(const Title& a, const Title& b);
    };

    Command command;
    Title title;
    bool skipConfirmation = false;
    bool isSeparator = false;

    FinderMenuItemSpec(Command command, Title title, bool skipConfirmation);

    // A separator line; its command is never carried out.
    static const FinderMenuItemSpec& separator();

    friend bool operator==(const FinderMenuItemSpec&, const FinderMenuItemSpec&) = default;
};

}  // namespace FinderMenuKit
