# SPDX-License-Identifier: MIT
# The packages' dependencies on the file managers for the versions the stacks have: cmake -P.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/release_series.cmake)
set(failures 0)
macro(expect what got wanted)
    if(NOT "${got}" STREQUAL "${wanted}")
        message(SEND_ERROR "${what}: \"${got}\", not \"${wanted}\"")
        math(EXPR failures "${failures} + 1")
    endif()
endmacro()

# version | numbers kept | series
foreach(case
        "43.2|1|43" "48.3|1|48" "5.6.4|2|5.6" "6.4.5|2|6.4" "4.20.2|2|4.20" "1.26.1|2|1.26"
        "4:22.12.3-1|2|4:22.12" "4:25.04.3-1|2|4:25.04" "43|2|" "|1|" "git|1|")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 version)
    list(GET fields 1 parts)
    list(GET fields 2 wanted)
    kv_release_series("${version}" ${parts} series)
    expect("the series of ${version} in ${parts}" "${series}" "${wanted}")
endforeach()

kv_depends_at_least(nemo "6.4" depends)
expect("nemo 6.4" "${depends}" "nemo (>= 6.4)")
kv_depends_at_least(nemo "" depends)
expect("nemo of no version" "${depends}" "nemo")

# Frameworks | installed Dolphin | Depends | releases
foreach(case
        "5|4:22.12.3-1|dolphin (>= 4:22.12), dolphin (<< 4:24)|Dolphin 22.12 or later, before 24"
        "5||dolphin (<< 4:24)|Dolphin before 24"
        "5|4:25.04.3-1|dolphin (<< 4:24)|Dolphin before 24"
        "6|4:25.04.3-1|dolphin (>= 4:25.04)|Dolphin 25.04 or later"
        "6||dolphin (>= 4:24)|Dolphin 24 or later"
        "6|4:22.12.3-1|dolphin (>= 4:24)|Dolphin 24 or later")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 frameworks)
    list(GET fields 1 installed)
    list(GET fields 2 wanted_depends)
    list(GET fields 3 wanted_releases)
    kv_dolphin_depends("${frameworks}" "${installed}" depends releases)
    expect("Dolphin's Depends on KF${frameworks} beside \"${installed}\"" "${depends}"
        "${wanted_depends}")
    expect("Dolphin's releases on KF${frameworks} beside \"${installed}\"" "${releases}"
        "${wanted_releases}")
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of the cases failed")
endif()
