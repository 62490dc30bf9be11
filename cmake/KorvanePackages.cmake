# SPDX-License-Identifier: MIT
# The Debian packages, one per install component; scripts/package builds them with
# `cpack -G DEB` in a tree configured for /usr:
#   korvane                 the host, the settings window and the tools, their entries, unit,
#                           icon, manual pages, completions and translations
#   <front>-korvane         one file manager's module, for each front in the build:
#                           nautilus-, nemo-, caja-, thunar- and dolphin-korvane
#   libfinder-menu-kit-dev  the kit for other C++ hosts
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR Velbrook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvane maintainers <korvane@velbrook.invalid>")
set(CPACK_STRIP_FILES ON)
# The install(CODE) steps write the prefix into entries and pkg-config files, so they must see
# the packages' own prefix, not CPack's staging folder: CPack installs with DESTDIR instead.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs kit_dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# All of them are built from this one tree, whose changelog each carries.
set(CPACK_DEBIAN_PACKAGE_SOURCE korvane)
# Each description's first line is the package's summary; CPack indents the rest.
# The libraries' packages as dpkg-shlibdeps finds them for the programs and the module.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(kv_package_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME korvane)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "dbus-user-session | dbus-x11")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "Host of the Korvane file manager menu, and its tools
Korvane adds a configurable menu to the file manager: copy paths and names,
hide and unhide items, open a folder in a terminal or an editor, create new
files, jump to common folders and delete directly. korvane-host carries out
the menu's actions; it starts at login. korvane-settings chooses what the menu
offers. korvane-finder-sync runs the menu in a terminal and finder-menu-kit
gives the kit's operations to scripts.")
# The autostart entry is configuration: the user's changes to it outlive upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/programs/conffiles
     "/etc/xdg/autostart/com.velbrook.korvane.desktop\n")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/programs/conffiles)

# One package per front, from the component <front>_module that kv_front_module installs into:
# the section and the dependency of the file manager it goes into, and what it is. Both come from
# what this build found, so that a package built on another release asks for that release's file
# manager: a GTK front's extension library (pkg-config) has its file manager's version, and a
# module built against it asks for that release series or a later one.
include(${CMAKE_CURRENT_LIST_DIR}/release_series.cmake)
add_test(NAME package_dependencies
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/release_series_test.cmake)
set_tests_properties(package_dependencies PROPERTIES LABELS "install")
kv_release_series("${NAUTILUS_EXTENSION_VERSION}" 1 kv_nautilus_series)  # GNOME's: 43, 48
kv_release_series("${NEMO_EXTENSION_VERSION}" 2 kv_nemo_series)
kv_release_series("${CAJA_EXTENSION_VERSION}" 2 kv_caja_series)
kv_release_series("${THUNARX_VERSION}" 2 kv_thunar_series)
set(kv_nautilus_section gnome)
kv_depends_at_least(nautilus "${kv_nautilus_series}" kv_nautilus_depends)
set(kv_nautilus_description "Korvane menu in GNOME Files
The module that puts the Korvane menu into GNOME Files (Nautilus ${kv_nautilus_series} or later).
GNOME Files loads it at its next start (nautilus -q ends a running one).")
set(kv_nemo_section misc)
kv_depends_at_least(nemo "${kv_nemo_series}" kv_nemo_depends)
set(kv_nemo_description "Korvane menu in Nemo
The module that puts the Korvane menu into Nemo, the file manager of
Cinnamon (Nemo ${kv_nemo_series} or later). Nemo loads it at its next start (nemo -q ends
a running one).")
set(kv_caja_section utils)
kv_depends_at_least(caja "${kv_caja_series}" kv_caja_depends)
set(kv_caja_description "Korvane menu in Caja
The module that puts the Korvane menu into Caja, the file manager of MATE
(Caja ${kv_caja_series} or later). Caja loads it at its next start (caja -q ends a running
one).")
set(kv_thunar_section xfce)
kv_depends_at_least(thunar "${kv_thunar_series}" kv_thunar_depends)
set(kv_thunar_description "Korvane menu in Thunar
The module that puts the Korvane menu into Thunar, the file manager of Xfce
(Thunar ${kv_thunar_series} or later). Thunar loads it at its next start (thunar -q ends a
running one).")
# Dolphin is not built against: the plugin's Frameworks generation decides which Dolphin loads
# it, since Dolphin 24 and later run on KDE Frameworks 6 and load no Frameworks 5 plugin (the
# Frameworks' libraries themselves come from dpkg-shlibdeps). The Dolphin installed beside the
# build, of the same generation, is the lowest one it asks for.
set(kv_dolphin_section kde)
kv_dolphin_depends("${KV_DOLPHIN_FRAMEWORKS}" "${KV_DOLPHIN_INSTALLED_VERSION}"
    kv_dolphin_depends kv_dolphin_releases)
set(kv_dolphin_description "Korvane menu in Dolphin
The plugin that puts the Korvane menu into Dolphin, the file manager of KDE
(${kv_dolphin_releases}, on KDE Frameworks ${KV_DOLPHIN_FRAMEWORKS}).
Dolphin loads it at its next start, once its windows are closed; Configure
Dolphin, Context Menu, switches it off and on.")
set(kv_front_packages "")
set(kv_front_components "")
set(kv_packaged_targets korvane-host korvane-finder-sync finder-menu-kit korvane_catalogues
    kv_man_pages finder_menu_kit)
foreach(front nautilus nemo caja thunar dolphin)
    if(NOT TARGET korvane_${front})
        continue()
    endif()
    string(TOUPPER "${front}_module" component)
    list(APPEND CPACK_COMPONENTS_ALL ${front}_module)
    list(APPEND kv_front_packages ${front}-korvane)
    list(APPEND kv_front_components ${front}_module=${front}-korvane)
    set(CPACK_DEBIAN_${component}_PACKAGE_NAME ${front}-korvane)
    set(CPACK_DEBIAN_${component}_PACKAGE_SECTION ${kv_${front}_section})
    # The module reads the catalogues of the korvane package and sends its clicks to its host.
    set(CPACK_DEBIAN_${component}_PACKAGE_DEPENDS
        "korvane (= ${kv_package_version}), ${kv_${front}_depends}")
    set(CPACK_DEBIAN_${component}_PACKAGE_ENHANCES ${front})
    set(CPACK_DEBIAN_${component}_DESCRIPTION "${kv_${front}_description}")
    list(APPEND kv_packaged_targets korvane_${front})
endforeach()
# The menu comes with the package of one's own file manager, which brings korvane with it; a
# recommendation would pull in GNOME Files wherever none of them is installed yet.
string(REPLACE ";" ", " CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS "${kv_front_packages}")

set(CPACK_DEBIAN_KIT_DEV_PACKAGE_NAME libfinder-menu-kit-dev)
set(CPACK_DEBIAN_KIT_DEV_PACKAGE_SECTION libdevel)
# A static library: what it links comes with the headers of its users' builds.
set(CPACK_DEBIAN_KIT_DEV_PACKAGE_DEPENDS
    "nlohmann-json3-dev (>= 3), libssl-dev, libutf8proc-dev, pkgconf | pkg-config")
set(CPACK_DEBIAN_KIT_DEV_DESCRIPTION
    "Korvane finder menu kit (development files)
The kit that the Korvane menu and its host share, for hosts of one's own: the
menu configuration and its file, the menu planner, the signed messages between
the menu and the host, and the host's file helpers. A static library with its
headers, a CMake package (find_package(FinderMenuKit) gives
FinderMenuKit::finder_menu_kit) and a pkg-config file (finder-menu-kit).")

if(TARGET korvane-settings)
    list(APPEND kv_packaged_targets korvane-settings)
endif()

# Every package carries the licence as its copyright file (the machine-readable format, made
# from LICENSE) and a changelog, in its own /usr/share/doc folder.
include(${CMAKE_CURRENT_LIST_DIR}/package_documents.cmake)
kv_package_documents(
    PACKAGES programs=korvane kit_dev=libfinder-menu-kit-dev
    MODULE_PACKAGES ${kv_front_components}
    VERSION ${kv_package_version}
    MAINTAINER "${CPACK_PACKAGE_CONTACT}")
list(APPEND kv_packaged_targets kv_package_documents)

# What the packages are made of, built without the tests and the benchmarks.
add_custom_target(kv_packaged_parts)
add_dependencies(kv_packaged_parts ${kv_packaged_targets})

include(CPack)
