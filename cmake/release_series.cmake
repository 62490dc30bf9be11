# SPDX-License-Identifier: MIT
# The packages' dependencies on the file managers, from the versions a build found.

# The release series of `version`, its first `parts` numbers ("43.2" 1 gives "43", "5.6.4" 2
# gives "5.6"); a Debian version keeps its epoch ("4:22.12.3-1" 2 gives "4:22.12"). Empty when
# the version does not start with that many numbers.
function(kv_release_series version parts out)
    set(series "")
    if(version MATCHES "^([0-9]+:)?([0-9]+(\\.[0-9]+)*)")
        set(epoch "${CMAKE_MATCH_1}")
        string(REPLACE "." ";" numbers "${CMAKE_MATCH_2}")
        list(LENGTH numbers count)
        if(count GREATER_EQUAL parts)
            list(SUBLIST numbers 0 ${parts} kept)
            list(JOIN kept "." series)
            set(series "${epoch}${series}")
        endif()
    endif()
    set(${out} "${series}" PARENT_SCOPE)
endfunction()

# "<package> (>= <series>)", or the package alone when no series was found.
function(kv_depends_at_least package series out)
    if(series STREQUAL "")
        set(${out} "${package}" PARENT_SCOPE)
    else()
        set(${out} "${package} (>= ${series})" PARENT_SCOPE)
    endif()
endfunction()

# Dolphin's dependency for a plugin of KDE Frameworks `frameworks` (5 or 6), with the Debian
# version of the Dolphin installed beside the build (may be empty), and the releases it covers
# in words for the description. Dolphin 24.02 is the first on Frameworks 6; an installed Dolphin
# of the other generation says nothing about this plugin and is passed over.
function(kv_dolphin_depends frameworks installed depends_out releases_out)
    set(first_on_6 24)
    kv_release_series("${installed}" 2 series)
    set(major "")
    if(series MATCHES "^([0-9]+:)?([0-9]+)")
        set(major "${CMAKE_MATCH_2}")
        string(REGEX REPLACE "^[0-9]+:" "" release "${series}")
    endif()
    if(frameworks EQUAL 6)
        if(major STREQUAL "" OR major LESS first_on_6)
            set(series "4:${first_on_6}")
            set(release "${first_on_6}")
        endif()
        set(depends "dolphin (>= ${series})")
        set(releases "Dolphin ${release} or later")
    else()
        set(depends "dolphin (<< 4:${first_on_6})")
        set(releases "Dolphin before ${first_on_6}")
        if(NOT major STREQUAL "" AND major LESS first_on_6)
            set(depends "dolphin (>= ${series}), ${depends}")
            set(releases "Dolphin ${release} or later, before ${first_on_6}")
        endif()
    endif()
    set(${depends_out} "${depends}" PARENT_SCOPE)
    set(${releases_out} "${releases}" PARENT_SCOPE)
endfunction()
