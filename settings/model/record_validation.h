// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu_kit/config/common_directory.h"
#include "menu_kit/config/external_app.h"
#include "menu_kit/config/new_file_type.h"
#include "settings/model/refusal.h"

// What the window refuses before a record reaches the configuration. `others` are the records
// already in the list, without the one being edited.
namespace KorvaneSettings {

// True when the application's path names something that can be started: a desktop entry file
// or an executable program.
using ProgramCheck = std::function<bool(const std::string& path)>;

EditOutcome validateApp(const FinderMenuKit::ExternalApp& app,
                        const std::vector<FinderMenuKit::ExternalApp>& others,
                        const ProgramCheck& programExists);

EditOutcome validateNewFileType(const FinderMenuKit::NewFileType& type,
                                const std::vector<FinderMenuKit::NewFileType>& others);

EditOutcome validateDirectory(const FinderMenuKit::CommonDirectory& directory,
                              const std::vector<FinderMenuKit::CommonDirectory>& others);

// A name with its surrounding white space removed; a name of only spaces is empty.
std::string trimmed(const std::string& text);

}  // namespace KorvaneSettings
