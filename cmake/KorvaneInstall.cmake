# SPDX-License-Identifier: MIT
# What an install adds beyond the programs' own rules: the manual pages, the bash completions,
# the kit for other C++ hosts (headers, library, CMake package and pkg-config file), and the
# `uninstall` target. Components: `programs` (the host and the tools, their data and
# translations), `<front>_module` for each front's module (`nautilus_module`, `nemo_module`,
# `caja_module`, `thunar_module`, `dolphin_module`: kv_front_module) and `kit_dev` (the kit).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Manual pages, compressed as Debian keeps them, and the bash completions; the settings
# window's come with the window.
set(kv_man_pages korvane-host.1 korvane-finder-sync.1 finder-menu-kit.1)
set(kv_completions korvane-host korvane-finder-sync finder-menu-kit)
if(TARGET korvane-settings)
    list(APPEND kv_man_pages korvane-settings.1)
    list(APPEND kv_completions korvane-settings)
endif()
set(kv_compressed_pages "")
foreach(page ${kv_man_pages})
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page})
    set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${source} ${compressed}
        DEPENDS ${source}
        COMMENT "Compressing the manual page ${page}"
        VERBATIM)
    list(APPEND kv_compressed_pages ${compressed})
endforeach()
add_custom_target(kv_man_pages ALL DEPENDS ${kv_compressed_pages})
install(FILES ${kv_compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)

list(TRANSFORM kv_completions PREPEND completions/)
install(FILES ${kv_completions}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT programs)

# The kit: `find_package(FinderMenuKit)` gives FinderMenuKit::finder_menu_kit, pkg-config
# gives finder-menu-kit; both put include/finder-menu-kit on the include path, so that the
# headers are included as "menu_kit/...", as in this tree.
set(kv_kit_includedir ${CMAKE_INSTALL_INCLUDEDIR}/finder-menu-kit)
set(kv_kit_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/FinderMenuKit)
set_target_properties(finder_menu_kit PROPERTIES EXPORT_NAME finder_menu_kit)
install(TARGETS finder_menu_kit EXPORT FinderMenuKitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kit_dev
        INCLUDES DESTINATION ${kv_kit_includedir})
install(DIRECTORY menu_kit/ DESTINATION ${kv_kit_includedir}/menu_kit COMPONENT kit_dev
        FILES_MATCHING PATTERN "*.h"
        PATTERN "testing" EXCLUDE)
install(EXPORT FinderMenuKitTargets NAMESPACE FinderMenuKit::
        DESTINATION ${kv_kit_cmakedir} COMPONENT kit_dev)
configure_package_config_file(cmake/FinderMenuKitConfig.cmake.in
    ${CMAKE_BINARY_DIR}/kit/FinderMenuKitConfig.cmake
    INSTALL_DESTINATION ${kv_kit_cmakedir})
# Before 1.0 a minor version may change the kit's interface.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kit/FinderMenuKitConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kit/FinderMenuKitConfig.cmake
              ${CMAKE_BINARY_DIR}/kit/FinderMenuKitConfigVersion.cmake
        DESTINATION ${kv_kit_cmakedir} COMPONENT kit_dev)
# pkg-config files name their prefix, which is known only when installing.
install(CODE "
    set(KV_INSTALL_STAGING \"${CMAKE_BINARY_DIR}/kit/installed\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_time.cmake\")
    kv_install_prefix(prefix)
    kv_install_path(pkgconfig \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
    set(KV_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(KV_INCLUDEDIR \"${kv_kit_includedir}\")
    set(KV_VERSION \"${PROJECT_VERSION}\")
    file(READ \"${PROJECT_SOURCE_DIR}/cmake/finder-menu-kit.pc.in\" template)
    string(CONFIGURE \"\${template}\" text @ONLY)
    kv_install_text(\"\${pkgconfig}\" finder-menu-kit.pc \"\${text}\")
    " COMPONENT kit_dev)

# Removes what the last `cmake --install` of this build tree installed, as its
# install_manifest.txt lists it.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DKV_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)

# The install itself, into temporary folders, and what it installs.
set(kv_module_name "")
if(TARGET korvane_nautilus)
    set(kv_module_name $<TARGET_FILE_NAME:korvane_nautilus>)
endif()
add_test(NAME install_layout
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/install_layout_test.sh
        --build ${CMAKE_BINARY_DIR}
        --source ${PROJECT_SOURCE_DIR}
        --module "${kv_module_name}"
        --module-system-dir "${KV_MODULE_SYSTEM_DIR}"
        --sanitize "${KV_SANITIZE}"
        --compiler ${CMAKE_CXX_COMPILER})
set_tests_properties(install_layout PROPERTIES LABELS "install" TIMEOUT 240
    ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=unset:;DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
add_test(NAME install_bash_completion
    COMMAND bash ${PROJECT_SOURCE_DIR}/completions/completion_test.sh
        ${PROJECT_SOURCE_DIR}/completions)
set(kv_settings_program "")
if(TARGET korvane-settings)
    set(kv_settings_program $<TARGET_FILE:korvane-settings>)
endif()
add_test(NAME install_man_pages
    COMMAND bash ${PROJECT_SOURCE_DIR}/docs/man/man_pages_test.sh ${PROJECT_SOURCE_DIR}/docs/man
        $<TARGET_FILE:korvane-host> $<TARGET_FILE:korvane-finder-sync>
        $<TARGET_FILE:finder-menu-kit> ${kv_settings_program})
set_tests_properties(install_bash_completion install_man_pages PROPERTIES LABELS "install")
