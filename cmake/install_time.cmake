# SPDX-License-Identifier: MIT
# Helpers for install(CODE): they run when the tree is installed, not when it is configured, so
# that every path written into an installed file names the prefix actually installed to
# (`cmake --install build/dev --prefix ~/.local` and the packages' /usr alike). DESTDIR is
# honoured by file(INSTALL). The caller sets KV_INSTALL_STAGING, a folder of the build tree where
# the files are written before they are installed.

# The install prefix as an absolute path without a trailing slash.
function(kv_install_prefix out)
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
    set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

# `relative` under the prefix, or as it is when absolute.
function(kv_install_path out relative)
    if(IS_ABSOLUTE "${relative}")
        set(${out} "${relative}" PARENT_SCOPE)
        return()
    endif()
    kv_install_prefix(prefix)
    if(prefix STREQUAL "/")
        set(${out} "/${relative}" PARENT_SCOPE)
    else()
        set(${out} "${prefix}/${relative}" PARENT_SCOPE)
    endif()
endfunction()

# The configuration folder for the prefix, the way GNUInstallDirs chooses it: /etc for the
# system's own prefixes, the prefix's etc/ otherwise.
function(kv_install_sysconfdir out relative)
    kv_install_prefix(prefix)
    if(NOT IS_ABSOLUTE "${relative}" AND (prefix STREQUAL "/usr" OR prefix STREQUAL "/"))
        set(${out} "/${relative}" PARENT_SCOPE)
    else()
        kv_install_path(path "${relative}")
        set(${out} "${path}" PARENT_SCOPE)
    endif()
endfunction()

# A template with the program `name` made absolute where a line starts a command with it (Exec=,
# TryExec=, ExecStart=, also after an `env NAME=VALUE` prefix), so that it runs whatever the
# PATH of the process that starts it; the rest of the template stays as it is.
function(kv_commands_with_program out template name program)
    file(READ "${template}" text)
    string(REGEX REPLACE "(\n(Exec|TryExec|ExecStart)=(env [^ \n]+ )*)${name}([ \n])"
           "\\1${program}\\4" text "\n${text}")
    string(SUBSTRING "${text}" 1 -1 text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Writes `text` as `name` into `destination` (an absolute folder), through the staging folder.
function(kv_install_text destination name text)
    string(MD5 folder "${destination}")
    set(staged "${KV_INSTALL_STAGING}/${folder}/${name}")
    file(WRITE "${staged}" "${text}")
    file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${staged}")
    # file(INSTALL) lists what it wrote in the caller's scope, which is this function's: the
    # install's manifest (and so the uninstall) is one scope up.
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
