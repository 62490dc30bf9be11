// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "linux/outcome.h"
#include "menu_kit/config/new_file_type.h"

namespace KorvaneHost {

// Called with each chosen name just before it is created; tests use it to lose the race.
using BeforeCreate = std::function<void(const std::string& fileName)>;

// Creates a new file in `folder` under the first free name for the base name and extension: a
// name is free when nothing stands there and the folder's ".hidden" does not list it.
// The absolute `folder` is opened once (FolderWalk::openResolved) and the file is made in the
// folder so opened, never by a path that might lead elsewhere by then.
// Creation is exclusive: when another process takes the name first, the next free name is
// chosen, so an existing file is never overwritten. Gives the path of the file created.
KorvaneLinux::Result<std::string> createNewFile(const std::string& folder,
                                                const std::string& baseName,
                                                const std::string& fileExtension,
                                                std::string_view contents,
                                                const BeforeCreate& beforeCreate = {});

// The type's base name, or the host's own default name when it has none.
std::string newFileBaseName(const FinderMenuKit::NewFileType& type);

// The template file when it is set and readable, else an empty Office document for the
// extension, else nothing.
std::string newFileContents(const FinderMenuKit::NewFileType& type);

}  // namespace KorvaneHost
