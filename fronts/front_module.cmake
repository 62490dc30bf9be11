# SPDX-License-Identifier: MIT
# Installing a file manager's module into the folder its file manager loads modules from.
include(GNUInstallDirs)

# Makes `target` a module loaded by a file manager, installed into `default_dir` (the folder the
# file manager loads from) when the prefix installed to is the one of PACKAGE (pkg-config's
# prefix) or PREFIX, or into
# `${dir_var}` when that names another folder; under any other prefix it is left out with a line
# saying why. The module finds the catalogues installed with it from its own folder.
function(kv_front_module target)
    cmake_parse_arguments(ARG "" "NAME;PACKAGE;PREFIX;DEFAULT_DIR;DIR_VAR;COMPONENT" "" ${ARGN})
    # Only the entry points leave the module: the static libraries inside stay private, so
    # nothing clashes with other modules in the file manager's process.
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME korvane-finder-sync
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--no-undefined")

    if(ARG_PACKAGE)
        pkg_get_variable(package_prefix ${ARG_PACKAGE} prefix)
    else()
        set(package_prefix "${ARG_PREFIX}")
    endif()
    file(RELATIVE_PATH module_dir "${package_prefix}" "${ARG_DEFAULT_DIR}")
    file(RELATIVE_PATH locale_dir "/${module_dir}" "/${CMAKE_INSTALL_LOCALEDIR}")
    target_compile_definitions(${target} PRIVATE KV_MODULE_LOCALEDIR_RELATIVE="${locale_dir}")
    # Where the file manager loads the module from and where the module then looks for its
    # catalogues, for the desktop tests that put the build's module and catalogues there.
    cmake_path(SET catalogue_dir NORMALIZE "${ARG_DEFAULT_DIR}/${locale_dir}")
    set_target_properties(${target} PROPERTIES
        KV_EXTENSION_DIR "${ARG_DEFAULT_DIR}"
        KV_CATALOGUE_DIR "${catalogue_dir}")

    set(${ARG_DIR_VAR} "${ARG_DEFAULT_DIR}" CACHE PATH "Where cmake --install puts the ${ARG_NAME} module")
    set(destination "")
    if(NOT ${ARG_DIR_VAR} STREQUAL ARG_DEFAULT_DIR)
        set(destination "${${ARG_DIR_VAR}}")
    endif()
    install(CODE "
        include(\"${PROJECT_SOURCE_DIR}/cmake/install_time.cmake\")
        kv_install_prefix(prefix)
        set(destination \"${destination}\")
        if(destination STREQUAL \"\" AND prefix STREQUAL \"${package_prefix}\")
            set(destination \"\${prefix}/${module_dir}\")
        endif()
        if(destination STREQUAL \"\")
            message(STATUS \"Not installed: the ${ARG_NAME} module, since ${ARG_NAME} loads \"
                \"modules from ${ARG_DEFAULT_DIR}; install with --prefix ${package_prefix} \"
                \"(as root) or set ${ARG_DIR_VAR} to have it\")
        else()
            file(INSTALL DESTINATION \"\${destination}\" TYPE MODULE
                 PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
                 FILES \"$<TARGET_FILE:${target}>\")
            # What install(TARGETS) does for `cmake --install --strip` and for the packages
            # (CPACK_STRIP_FILES); the build tree's module keeps its symbols for the tests.
            if(CMAKE_INSTALL_DO_STRIP AND NOT \"${CMAKE_STRIP}\" STREQUAL \"\")
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                    \"\$ENV{DESTDIR}\${destination}/$<TARGET_FILE_NAME:${target}>\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()
            # The package's documents follow the module (kv_package_documents).
            set(KV_INSTALLED_${ARG_COMPONENT} TRUE)
        endif()
        " COMPONENT ${ARG_COMPONENT})
endfunction()
