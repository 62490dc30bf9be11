# An optional part of the build (a file-manager front, a desktop test) is a cache option with
# the value AUTO, ON or OFF, so that what a build leaves out is always said and never silent:
#   AUTO  builds the part when everything it needs is there, and says what is missing otherwise;
#   ON    fails the configure step, naming what is missing;
#   OFF   leaves the part out.
#
#   kv_optional_part(<option> "<what the part is>"
#       [PKG_CONFIG <prefix>=<module> ...]  # each found module gives PkgConfig::<prefix>
#       [PROGRAMS <program> ...]
#       [TARGETS <target> ...]             # targets of this build it depends on
#       [MISSING <text> ...])              # anything else the caller found missing
#
# Sets <option>_ENABLED in the caller's scope. A part that several folders share (one option for
# the desktop tests of every front) calls this once in each folder, with what that folder needs.
function(kv_optional_part option description)
    cmake_parse_arguments(ARG "" "" "PKG_CONFIG;PROGRAMS;TARGETS;MISSING" ${ARGN})
    set(${option} AUTO CACHE STRING "Build ${description}: AUTO, ON or OFF")
    set_property(CACHE ${option} PROPERTY STRINGS AUTO ON OFF)
    string(TOUPPER "${${option}}" mode)
    if(NOT mode MATCHES "^(AUTO|ON|OFF)$")
        message(FATAL_ERROR "${option} is \"${${option}}\"; it takes AUTO, ON or OFF")
    endif()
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
            pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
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
    if(mode STREQUAL "ON")
        message(FATAL_ERROR
            "${option}=ON, but ${description} cannot be built: missing ${missingText}. "
            "Install the packages with scripts/install-deps, or configure with "
            "-D${option}=AUTO to build without it.")
    endif()
    message(STATUS "${option}=AUTO: ${description} is left out, missing ${missingText}")
endfunction()
