// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace KorvaneSettings {

// Why an edit was not taken: a message key (Chinese, translated where it is shown), and the
// field of the form it is about, so the window can mark that field.
struct Refusal {
    enum class Field { name, program, extension, path, environment };
    Field field;
    std::string messageKey;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// Nothing when the edit was taken.
using EditOutcome = std::optional<Refusal>;

}  // namespace KorvaneSettings
