// SPDX-License-Identifier: MIT
// A hostile process on the bus: posts one text on one broadcast name as fast as the bus takes it,
// until it has posted `count` of them, `seconds` have passed or it is sent SIGTERM, then prints
// how many it posted. With a DESTINATION the posts go to that bus name alone, as a signal to
// one receiver: to a name nobody owns, the flood costs the bus and no one else.
//   korvane-bus-flooder ADDRESS NAME TEXT_FILE COUNT SECONDS [DESTINATION]
#include <gio/gio.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"

namespace {

using Center = KorvaneLinux::DBusDistributedCenter;

// Flushing now and then is what makes the bus set the pace: without it the posts would pile up
// in this process's own queue.
constexpr long kPostsPerFlush = 64;

volatile std::sig_atomic_t stopped = 0;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr,
                     "usage: korvane-bus-flooder ADDRESS NAME TEXT_FILE COUNT SECONDS "
                     "[DESTINATION]\n");
        return 2;
    }
    const char* destination = argc == 7 ? argv[6] : nullptr;
    std::ifstream file(argv[3], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const long count = std::stol(argv[4]);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::stol(argv[5]));

    GError* failure = nullptr;
    const KorvaneLinux::GLibHandles::Object<GDBusConnection> bus(
        g_dbus_connection_new_for_address_sync(
            argv[1],
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &failure));
    if (!bus) {
        const KorvaneLinux::GLibHandles::Error error(failure);
        std::fprintf(stderr, "korvane-bus-flooder: %s\n", error->message);
        return 1;
    }
    const std::string objectPath(Center::objectPath);
    const std::string interfaceName(Center::interfaceName);
    const std::string memberName(Center::memberName);
    std::signal(SIGTERM, [](int) { stopped = 1; });
    long posted = 0;
    while (!stopped && posted < count && std::chrono::steady_clock::now() < deadline) {
        if (!g_dbus_connection_emit_signal(
                bus.get(), destination, objectPath.c_str(), interfaceName.c_str(),
                memberName.c_str(),
                g_variant_new("(sv)", argv[2], g_variant_new_string(text.c_str())), nullptr)) {
            break;
        }
        if (++posted % kPostsPerFlush == 0) {
            g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
        }
    }
    g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
    std::printf("%ld\n", posted);
    return 0;
}
