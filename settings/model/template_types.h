// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "menu_kit/config/new_file_type.h"

namespace KorvaneSettings {

// A custom new-file type for each regular file of the user's Templates folder, by name: the file
// "Report.odt" gives the type "Report" with extension "odt", base name "Report" and the file as
// its template. Hidden files and folders are left out; a missing folder gives none.
std::vector<FinderMenuKit::NewFileType> templateTypes(const std::string& templatesFolder);

// A custom type from a name and an extension the user typed (a leading dot is dropped).
FinderMenuKit::NewFileType customType(const std::string& name, const std::string& extension);

}  // namespace KorvaneSettings
