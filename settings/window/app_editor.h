// SPDX-License-Identifier: MIT
#pragma once

#include <adwaita.h>

#include <functional>
#include <optional>

#include "menu_kit/config/external_app.h"
#include "settings/model/refusal.h"

namespace KorvaneSettings {

// The form for one application: name, program, arguments with their placeholders explained and
// a live preview, environment variables and the flags. `commit` takes the edited record and
// gives a refusal to show in place (the form stays open) or nothing (the form closes).
void editApp(GtkWindow* parent, const std::string& title, FinderMenuKit::ExternalApp app,
             std::function<EditOutcome(FinderMenuKit::ExternalApp)> commit);

}  // namespace KorvaneSettings
