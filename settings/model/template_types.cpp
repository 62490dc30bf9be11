// SPDX-License-Identifier: MIT
#include "settings/model/template_types.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "settings/model/record_validation.h"

namespace KorvaneSettings {

// Builds custom new-file types, either from the files of a templates folder or from a typed name
// and extension. templateTypes collects and sorts the paths, then passes each stem and extension
// through customType, so both routes get the same trimming and defaults. Only the folder route
// sets templatePath.
std::vector<FinderMenuKit::NewFileType> templateTypes(const std::string& templatesFolder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    // A failed open or step ends the loop without throwing. An error from the file-type query only
    // skips that entry, since increment overwrites it.
    for (fs::directory_iterator it(templatesFolder, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& path = it->path();
        if (path.filename().string().starts_with(".") || !it->is_regular_file(error)) {
            continue;
        }
        files.push_back(path);
    }
    // Directory iteration has no defined order; sorting keeps the list stable between calls.
    std::sort(files.begin(), files.end());
    std::vector<FinderMenuKit::NewFileType> types;
    for (const auto& path : files) {
        // "archive.tar.gz" keeps "archive.tar" as its name, as a file manager shows it.
        std::string extension = path.extension().string();
        if (!extension.empty()) {
            extension.erase(0, 1);
        }
        FinderMenuKit::NewFileType type = customType(path.stem().string(), extension);
        type.templatePath = path.string();
        types.push_back(std::move(type));
    }
    return types;
}

FinderMenuKit::NewFileType customType(const std::string& name, const std::string& extension) {
    FinderMenuKit::NewFileType type;
    type.id = FinderMenuKit::UUID::random();
    type.name = trimmed(name);
    type.fileExtension = trimmed(extension);
    // Trimming comes first so that " .md" also becomes "md". One dot is dropped, no more.
    if (!type.fileExtension.empty() && type.fileExtension.front() == '.') {
        type.fileExtension.erase(0, 1);
    }
    type.baseName = type.name;
    type.isEnabled = true;
    return type;
}

}  // namespace KorvaneSettings
