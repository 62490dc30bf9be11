# Installs the GNOME Files module; included by nautilus/CMakeLists.txt once korvane_nautilus is
# defined.
#
# GNOME Files loads modules from one folder of the system's, pkg-config's extensiondir (on Debian
# /usr/lib/x86_64-linux-gnu/nautilus/extensions-4), and from nowhere else. So the module is
# installed into that folder, relative to the prefix, when the prefix installed to is the
# extension library's own (/usr: the package, or `cmake --install ... --prefix /usr` as root),
# and left out with a line saying why under any other prefix: a per-user install gets the host
# and the tools. KV_NAUTILUS_EXTENSION_DIR set to a folder of one's own installs the module there
# whatever the prefix (scripts/demo keeps it in the build tree).
include(GNUInstallDirs)
pkg_get_variable(kv_nautilus_prefix libnautilus-extension-4 prefix)
file(RELATIVE_PATH kv_module_dir "${kv_nautilus_prefix}" "${KV_NAUTILUS_DEFAULT_EXTENSION_DIR}")

# The module finds the catalogues installed with it from its own folder, whatever the prefix.
file(RELATIVE_PATH kv_module_locale_dir "/${kv_module_dir}" "/${CMAKE_INSTALL_LOCALEDIR}")
target_compile_definitions(korvane_nautilus PRIVATE
    KV_MODULE_LOCALEDIR_RELATIVE="${kv_module_locale_dir}")

if(KV_NAUTILUS_EXTENSION_DIR STREQUAL KV_NAUTILUS_DEFAULT_EXTENSION_DIR)
    set(kv_module_destination "")
    set(KV_MODULE_SYSTEM_DIR "${KV_NAUTILUS_DEFAULT_EXTENSION_DIR}" CACHE INTERNAL
        "Where the module is installed under the system's prefix")
else()
    set(kv_module_destination "${KV_NAUTILUS_EXTENSION_DIR}")
    set(KV_MODULE_SYSTEM_DIR "" CACHE INTERNAL "Where the module is installed under the system's prefix")
endif()

install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_time.cmake\")
    kv_install_prefix(prefix)
    set(destination \"${kv_module_destination}\")
    if(destination STREQUAL \"\" AND prefix STREQUAL \"${kv_nautilus_prefix}\")
        set(destination \"\${prefix}/${kv_module_dir}\")
    endif()
    if(destination STREQUAL \"\")
        message(STATUS \"Not installed: the GNOME Files module, since GNOME Files loads modules \"
            \"only from ${KV_NAUTILUS_DEFAULT_EXTENSION_DIR}; install with --prefix \"
            \"${kv_nautilus_prefix} (as root) or the nautilus-korvane package to have it\")
    else()
        file(INSTALL DESTINATION \"\${destination}\" TYPE MODULE
             PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
             FILES \"$<TARGET_FILE:korvane_nautilus>\")
    endif()
    " COMPONENT nautilus_module)
