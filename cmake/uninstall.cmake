# SPDX-License-Identifier: MIT
# Removes the files that an install listed in its manifest:
#   cmake -DKV_MANIFEST=build/dev/install_manifest.txt -P cmake/uninstall.cmake
# (the `uninstall` target of a build tree). The manifest names the files as they were written,
# DESTDIR included. Folders are left, since others may share them; files that are gone already
# are reported.
if(NOT KV_MANIFEST OR NOT EXISTS "${KV_MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: there is no ${KV_MANIFEST}, which `cmake --install` "
                        "writes. A package is removed with `apt-get remove` instead.")
endif()
file(STRINGS "${KV_MANIFEST}" installed)
set(failed "")
foreach(file IN LISTS installed)
    set(path "${file}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
        if(IS_SYMLINK "${path}" OR EXISTS "${path}")
            list(APPEND failed "${path}")
        endif()
    else()
        message(STATUS "Already gone: ${path}")
    endif()
endforeach()
if(failed)
    list(JOIN failed "\n  " list)
    message(FATAL_ERROR "Could not remove:\n  ${list}")
endif()
