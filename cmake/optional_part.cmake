# SPDX-License-Identifier: MIT
# An optional part of the build (a file-manager front, the settings window, a desktop test) is a
# cache option with the value AUTO, ON or OFF (in any case; nothing else is taken), so that what
# a build leaves out is always said and never silent:
#   AUTO  builds the part when everything it needs is there, and says what is missing otherwise;
#   ON    fails the configure step, naming what is missing;
#   OFF   leaves the part out.
#
#   kv_optional_part(<option> "<what the part is>"
#       [PKG_CONFIG <prefix>=<module> ...]  # each found module gives PkgConfig::<prefix>, global
#       [PROGRAMS <program> ...]
#       [TARGETS <target> ...]             # targets of this build it depends on
#       [MISSING <text> ...]               # anything else the caller found missing
#       [DEBIAN <package> ...])            # the Debian packages that bring what it needs
#
# Sets <option>_ENABLED in the caller's scope. A part that several folders share (one option for
# the desktop tests of every front) calls this once in each folder, with what that folder needs.
function(kv_optional_part option description)
    cmake_parse_arguments(ARG "" "" "PKG_CONFIG;PROGRAMS;TARGETS;MISSING;DEBIAN" ${ARGN})
    kv_optional_part_mode(${option} "${description}" mode)
    set(${option}_ENABLED FALSE PARENT_SCOPE)
    if(mode STREQUAL "OFF")
        message(STATUS "${option}=OFF: ${description} is left out")
        return()
    endif()

    set(missing ${ARG_MISSING})
    foreach(entry IN LISTS ARG_PKG_CONFIG)
        if(NOT entry MATCHES "^([A-Za-z0-9_]+)=(.+)$")
            message(FATAL_ERROR "kv_optional_part: PKG_CONFIG takes <prefix>=<module>, not ${entry}")
        endif()
        set(prefix ${CMAKE_MATCH_1})
        set(module ${CMAKE_MATCH_2})
        if(NOT TARGET PkgConfig::${prefix})
            # Global, so that a library that several parts share (the GTK 3 services) links it.
            pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
        endif()
        if(NOT TARGET PkgConfig::${prefix})
            list(APPEND missing "${module} (pkg-config)")
        endif()
    endforeach()
    foreach(program IN LISTS ARG_PROGRAMS)
        string(MAKE_C_IDENTIFIER "KV_PROGRAM_${program}" variable)
        find_program(${variable} ${program})
        if(NOT ${variable})
            list(APPEND missing "the program ${program}")
        endif()
    endforeach()
    foreach(target IN LISTS ARG_TARGETS)
        if(NOT TARGET ${target})
            list(APPEND missing "the target ${target} of this build")
        endif()
    endforeach()

    if(NOT missing)
        message(STATUS "${option}=${mode}: ${description} is in the build")
        set(${option}_ENABLED TRUE PARENT_SCOPE)
        return()
    endif()
    list(JOIN missing ", " missingText)
    if(ARG_DEBIAN)
        list(JOIN ARG_DEBIAN " " packages)
        string(APPEND missingText "; its Debian packages: ${packages}")
    endif()
    if(mode STREQUAL "ON")
        message(FATAL_ERROR
            "${option}=ON, but ${description} cannot be built: missing ${missingText}. "
            "Install the packages with scripts/install-deps, or configure with "
            "-D${option}=AUTO to build without it.")
    endif()
    message(STATUS "${option}=AUTO: ${description} is left out, missing ${missingText}")
endfunction()

# Declares <option> and sets `out` to its value, AUTO, ON or OFF; any other value fails the
# configure step. A part that searches by other means than pkg-config (CMake packages) asks
# first, so that an OFF part searches for nothing, then hands what it missed to
# kv_optional_part.
function(kv_optional_part_mode option description out)
    set(${option} AUTO CACHE STRING "Build ${description}: AUTO, ON or OFF")
    set_property(CACHE ${option} PROPERTY STRINGS AUTO ON OFF)
    string(TOUPPER "${${option}}" mode)
    if(NOT mode MATCHES "^(AUTO|ON|OFF)$")
        message(FATAL_ERROR "${option} is \"${${option}}\"; it takes AUTO, ON or OFF")
    endif()
    set(${out} ${mode} PARENT_SCOPE)
endfunction()
