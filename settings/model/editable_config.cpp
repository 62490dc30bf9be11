// SPDX-License-Identifier: MIT
#include "settings/model/editable_config.h"

#include <algorithm>
#include <utility>

#include "settings/model/settings_text.h"

namespace KorvaneSettings {
namespace {

// Applies edits to a configuration held in memory and checks a record before it goes in. Adding,
// replacing and renaming follow one path: trim the name, validate the record against the list it
// is to join, then store it, so a refusal leaves the configuration as it was. An edited record is
// compared with a copy of the list that lacks it, or it would clash with its own name. Removing
// and moving share the templates below, which answer false when nothing changed.
template <class Record>
std::vector<Record> without(const std::vector<Record>& records, std::size_t index) {
    std::vector<Record> rest = records;
    if (index < rest.size()) {
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return rest;
}

// Rotates only the stretch between the two positions, so records outside it keep their places.
// Both positions are checked first, which keeps `to + 1` at or before the end of the list.
template <class Record>
bool moved(std::vector<Record>& records, std::size_t from, std::size_t to) {
    if (from >= records.size() || to >= records.size() || from == to) {
        return false;
    }
    const auto first = records.begin();
    if (from < to) {
        // Towards the end: from 0 to 2 in A B C D rotates the first three so that B leads, giving
        // B C A D.
        std::rotate(first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(to) + 1);
    } else {
        // Towards the front: from 3 to 0 in B C A D rotates all four so that D leads, giving D B C
        // A.
        std::rotate(first + static_cast<std::ptrdiff_t>(to),
                    first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
    }
    return true;
}

template <class Record>
bool removed(std::vector<Record>& records, std::size_t index) {
    // An index equal to the size would hand `end()` to `erase`, which is undefined.
    if (index >= records.size()) {
        return false;
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

}  // namespace

EditableConfig::EditableConfig(FinderMenuKit::FinderMenuConfig config, ProgramCheck programExists)
    : config_(std::move(config)), programExists_(std::move(programExists)) {}

void EditableConfig::setActionEnabled(FinderMenuKit::FinderActionID id, bool enabled) {
    // The configuration takes the flag first and the id second, the reverse of this method.
    config_.setEnabled(enabled, id);
}

EditOutcome EditableConfig::addApp(FinderMenuKit::ExternalApp app) {
    // Trimmed before the check, so " Term " is compared, and later stored, as "Term".
    app.name = trimmed(app.name);
    if (auto refusal = validateApp(app, config_.apps, programExists_)) {
        return refusal;
    }
    config_.apps.push_back(std::move(app));
    return std::nullopt;
}

EditOutcome EditableConfig::replaceApp(std::size_t index, FinderMenuKit::ExternalApp app) {
    // Checked first, because both the comparison list and the assignment below rely on a valid
    // index.
    if (index >= config_.apps.size()) {
        return Refusal{Refusal::Field::name, N_("这个应用已不在列表中")};
    }
    app.name = trimmed(app.name);
    if (auto refusal = validateApp(app, without(config_.apps, index), programExists_)) {
        return refusal;
    }
    // The whole record is replaced, id included, so a caller who wants to keep the id passes an
    // edited copy of the present record.
    config_.apps[index] = std::move(app);
    return std::nullopt;
}

bool EditableConfig::removeApp(std::size_t index) {
    return removed(config_.apps, index);
}

bool EditableConfig::moveApp(std::size_t from, std::size_t to) {
    return moved(config_.apps, from, to);
}

EditOutcome EditableConfig::addNewFileType(FinderMenuKit::NewFileType type) {
    type.name = trimmed(type.name);
    if (auto refusal = validateNewFileType(type, config_.newFileTypes)) {
        return refusal;
    }
    config_.newFileTypes.push_back(std::move(type));
    return std::nullopt;
}

// A switch cannot clash with another record, so only the index is checked. True means the index
// was valid, even if the value was already set.
bool EditableConfig::setNewFileTypeEnabled(std::size_t index, bool enabled) {
    if (index >= config_.newFileTypes.size()) {
        return false;
    }
    config_.newFileTypes[index].isEnabled = enabled;
    return true;
}

bool EditableConfig::removeNewFileType(std::size_t index) {
    return removed(config_.newFileTypes, index);
}

EditOutcome EditableConfig::addDirectory(FinderMenuKit::CommonDirectory directory) {
    directory.name = trimmed(directory.name);
    if (auto refusal = validateDirectory(directory, config_.directories)) {
        return refusal;
    }
    config_.directories.push_back(std::move(directory));
    return std::nullopt;
}

EditOutcome EditableConfig::renameDirectory(std::size_t index, const std::string& name) {
    if (index >= config_.directories.size()) {
        return Refusal{Refusal::Field::name, N_("这个文件夹已不在列表中")};
    }
    // Works on a copy, so a refused name never reaches the list. The path goes along and is
    // checked again with the new name.
    FinderMenuKit::CommonDirectory renamed = config_.directories[index];
    renamed.name = trimmed(name);
    if (auto refusal = validateDirectory(renamed, without(config_.directories, index))) {
        return refusal;
    }
    config_.directories[index] = std::move(renamed);
    return std::nullopt;
}

bool EditableConfig::removeDirectory(std::size_t index) {
    return removed(config_.directories, index);
}

bool EditableConfig::moveDirectory(std::size_t from, std::size_t to) {
    return moved(config_.directories, from, to);
}

void EditableConfig::resetDirectories(FinderMenuKit::FileManagerService& fileManager) {
    // Takes the place of the whole list without passing through `validateDirectory`; folders added
    // earlier are dropped.
    config_.directories = FinderMenuKit::standardDirectories(fileManager);
}

void EditableConfig::resetToDefaults(FinderMenuKit::FileManagerService& fileManager) {
    config_.resetToDefaults(fileManager);
}

}  // namespace KorvaneSettings
