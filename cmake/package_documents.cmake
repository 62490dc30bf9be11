# SPDX-License-Identifier: MIT
# The two documents Debian asks of every package, in /usr/share/doc/<package>: `copyright`, the
# licence in the machine-readable copyright format, and `changelog.Debian.gz`; and lintian's
# overrides for what it asks of an upload to Debian's archive, which these packages are not.

# Writes `text` to `path` unless it holds it already, so that what is built from it is not built
# again at every configure.
function(kv_write_changed path text)
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${text}")
endfunction()

# kv_package_documents(PACKAGES component=package... MODULE_PACKAGES component=package...
#                      VERSION version MAINTAINER "Name <mail>")
# installs the documents and the overrides into each component, under the name of its package,
# and makes the target kv_package_documents that builds them.
function(kv_package_documents)
    cmake_parse_arguments(ARG "" "VERSION;MAINTAINER" "PACKAGES;MODULE_PACKAGES" ${ARGN})
    set(out ${CMAKE_BINARY_DIR}/packaging/documents)
    set(licence_file ${PROJECT_SOURCE_DIR}/LICENSE)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${licence_file})

    # LICENSE is the MIT licence: its title, a "Copyright (c) YEARS HOLDERS" line, then the
    # text. The copyright format calls that text Expat (its "MIT" names a family of licences).
    file(READ ${licence_file} licence)
    if(NOT licence MATCHES "^MIT License\n+Copyright \\(c\\) ([^\n]+)\n+(.+)$")
        message(FATAL_ERROR "LICENSE is not the MIT licence as the copyright file expects it: "
                            "a title line, a copyright line and the text")
    endif()
    set(holders "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" text)
    # A paragraph's continuation lines start with a space; an empty one is a lone dot.
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
    string(REPLACE "\n" "\n " text " ${text}")
    kv_write_changed(${out}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Korvane
Upstream-Contact: ${ARG_MAINTAINER}

Files: *
Copyright: ${holders}
License: Expat
${text}
")

    # One entry, for the version packaged, dated by SOURCE_DATE_EPOCH when it is set (as
    # scripts/package sets it, from the last commit) so that the same tree gives the same file.
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    kv_write_changed(${out}/changelog.Debian
"korvane (${ARG_VERSION}) unstable; urgency=medium

  * Korvane ${PROJECT_VERSION}.

 -- ${ARG_MAINTAINER}  ${date}
")
    add_custom_command(OUTPUT ${out}/changelog.Debian.gz
        COMMAND gzip -9 -n -f -k ${out}/changelog.Debian
        DEPENDS ${out}/changelog.Debian
        COMMENT "Compressing the packages' changelog"
        VERBATIM)
    add_custom_target(kv_package_documents ALL DEPENDS ${out}/changelog.Debian.gz)

    # The first entry of a package new to Debian closes the bug that announced it; these packages
    # are the project's own, built from this tree, and no such bug exists for them.
    kv_write_changed(${out}/lintian-overrides
"# Not an upload to Debian: built by the project, with no announcing bug to close.
initial-upload-closes-no-bugs
")

    # Installed with their component only, as CPack installs: a plain `cmake --install` has no
    # package to document. A module's package documents what kv_front_module installed, so where
    # it leaves the module out (a prefix its file manager does not load from) they stay out too;
    # the module's install rules come first, in the order of the tree.
    include(GNUInstallDirs)
    foreach(pair ${ARG_PACKAGES} ${ARG_MODULE_PACKAGES})
        set(module_package FALSE)
        if(pair IN_LIST ARG_MODULE_PACKAGES)
            set(module_package TRUE)
        endif()
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 component)
        list(GET pair 1 package)
        set(code "
            include(\"${PROJECT_SOURCE_DIR}/cmake/install_time.cmake\")
            kv_install_path(doc \"${CMAKE_INSTALL_DATADIR}/doc/${package}\")
            kv_install_path(overrides \"${CMAKE_INSTALL_DATADIR}/lintian/overrides\")
            file(INSTALL DESTINATION \"\${doc}\" TYPE FILE
                 FILES \"${out}/copyright\" \"${out}/changelog.Debian.gz\")
            file(INSTALL DESTINATION \"\${overrides}\" TYPE FILE
                 FILES \"${out}/lintian-overrides\" RENAME ${package})
            ")
        if(module_package)
            set(code "if(KV_INSTALLED_${component})${code}endif()\n")
        endif()
        install(CODE "${code}" COMPONENT ${component} EXCLUDE_FROM_ALL)
    endforeach()
endfunction()
