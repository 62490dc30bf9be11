# SPDX-License-Identifier: MIT
# Registers a desktop test: a program of this build in a real desktop session under Xvfb, driven
# through the accessibility tree by a session script beside it (see run.sh). KV_DESKTOP_TESTS
# (AUTO, ON or OFF) governs every one of them; each says whether it is in the build.
#
#   kv_desktop_test(<name> TITLE <what, for messages> SESSION <script> TIMEOUT <seconds>
#       [SERIAL]                           # needs the machine to itself
#       [OUTPUT <folder>]                  # its logs and screenshots; the current binary folder
#       [PROGRAMS <program> ...]           # beyond what every desktop test needs
#       [TARGETS <target> ...]             # beyond korvane-host
#       [MODULE <target>]                  # a file manager's module (kv_front_module): it and
#                                          # the build's catalogues where it is loaded from
#       [SCREEN <width>x<height>x<depth>]
#       [DISPLAY x11|wayland]              # Xvfb (the default), or a headless Wayland compositor
#       [WINDOW_MANAGER <program>]         # on Xvfb, one that places the windows as a desktop does
#       [ARGS <argument> ...])             # for the session script
include_guard(GLOBAL)

function(kv_desktop_test name)
    cmake_parse_arguments(ARG "SERIAL"
        "TITLE;SESSION;TIMEOUT;OUTPUT;MODULE;SCREEN;DISPLAY;WINDOW_MANAGER"
        "PROGRAMS;TARGETS;ARGS" ${ARGN})
    get_property(missing GLOBAL PROPERTY KV_DESKTOP_MISSING)
    get_property(checked GLOBAL PROPERTY KV_DESKTOP_MISSING SET)
    if(NOT checked)
        set(missing)
        # Debian's interpreter, whatever python3 comes first on PATH: the bindings live there.
        execute_process(COMMAND /usr/bin/python3 -c "import pyatspi"
            RESULT_VARIABLE pyatspi_status OUTPUT_QUIET ERROR_QUIET)
        if(NOT pyatspi_status EQUAL 0)
            list(APPEND missing "python3-pyatspi for /usr/bin/python3")
        endif()
        if(NOT EXISTS /usr/libexec/at-spi-bus-launcher)
            list(APPEND missing "at-spi2-core")
        endif()
        set_property(GLOBAL PROPERTY KV_DESKTOP_MISSING "${missing}")
    endif()
    if(NOT ARG_DISPLAY)
        set(ARG_DISPLAY x11)
    endif()
    if(ARG_DISPLAY STREQUAL "wayland")
        set(display_programs mutter pipewire wireplumber wl-paste)
    else()
        set(display_programs Xvfb xdotool import ${ARG_WINDOW_MANAGER})
    endif()
    kv_optional_part(KV_DESKTOP_TESTS "the ${ARG_TITLE} desktop test"
        PROGRAMS ${display_programs} dbus-run-session gdbus unshare ${ARG_PROGRAMS}
        TARGETS korvane-host ${ARG_MODULE} ${ARG_TARGETS}
        MISSING ${missing})
    if(NOT KV_DESKTOP_TESTS_ENABLED)
        return()
    endif()

    if(NOT ARG_OUTPUT)
        set(ARG_OUTPUT ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    # As --option=value, since an empty value would drop out of a CMake list.
    list(JOIN ARG_PROGRAMS " " programs)
    set(arguments "--name=${ARG_TITLE}" --output=${ARG_OUTPUT}
        --session=${ARG_SESSION} --timeout=${ARG_TIMEOUT} "--sanitize=${KV_SANITIZE}"
        --host=$<TARGET_FILE:korvane-host> "--programs=${programs}" --display=${ARG_DISPLAY})
    if(ARG_SCREEN)
        list(APPEND arguments --screen=${ARG_SCREEN})
    endif()
    if(ARG_MODULE)
        list(APPEND arguments --module=$<TARGET_FILE:${ARG_MODULE}>
            --extension-dir=$<TARGET_PROPERTY:${ARG_MODULE},KV_EXTENSION_DIR>
            --catalogues=${CMAKE_BINARY_DIR}/share/locale
            --locale-dir=$<TARGET_PROPERTY:${ARG_MODULE},KV_CATALOGUE_DIR>)
    endif()
    # ctest's own time-out is a last resort beyond the run's, which says what it waited for.
    math(EXPR ctest_timeout "${ARG_TIMEOUT} + 30")
    add_test(NAME ${name}
        COMMAND bash ${PROJECT_SOURCE_DIR}/testing/desktop/run.sh ${arguments} -- ${ARG_ARGS})
    # The run's own session bus; the namespace leaves the machine's folders as they are, so two
    # runs may share a machine.
    set_tests_properties(${name} PROPERTIES
        LABELS desktop
        SKIP_RETURN_CODE 77
        TIMEOUT ${ctest_timeout}
        ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=unset:")
    if(ARG_WINDOW_MANAGER AND NOT ARG_DISPLAY STREQUAL "wayland")
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "KV_DESKTOP_WINDOW_MANAGER=${ARG_WINDOW_MANAGER}")
    endif()
    if(ARG_SERIAL)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()
