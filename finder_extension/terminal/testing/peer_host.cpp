// SPDX-License-Identifier: MIT
// A stand-in for the host application in the tests: it claims the host's bus name, reads the
// shared key where the host keeps it, checks every click request as the host must, writes what
// it accepted (or why it refused it) to a record file, and answers with a sealed acknowledgement
// unless told not to.
//
//   korvane-test-peer-host --record FILE --ready FILE [--no-ack]
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/linux_homes.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/messaging/finder_replay_guard.h"
#include "menu_kit/text/uuid.h"

namespace {

using namespace FinderMenuKit;
namespace Contract = FinderMenuContract;

std::string sharedKey() {
    const std::string path = Contract::hostSharedDirectory(KorvaneLinux::LinuxHomes::hostHome()) +
                             std::string(Contract::keyFileName);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool claimHostName(GDBusConnection* connection) {
    KorvaneLinux::GLibHandles::Variant reply(g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName",
        g_variant_new("(su)", std::string(Contract::hostBundleID).c_str(), 4u /* no queue */),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    guint32 result = 0;
    if (reply)
        g_variant_get(reply.get(), "(u)", &result);
    return result == 1;  // the primary owner
}

gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string recordPath, readyPath;
    bool acknowledges = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc)
            recordPath = argv[++i];
        else if (std::strcmp(argv[i], "--ready") == 0 && i + 1 < argc)
            readyPath = argv[++i];
        else if (std::strcmp(argv[i], "--no-ack") == 0)
            acknowledges = false;
    }
    if (recordPath.empty() || readyPath.empty()) {
        std::cerr << "usage: korvane-test-peer-host --record FILE --ready FILE [--no-ack]\n";
        return 2;
    }

    const KorvaneLinux::GLibHandles::Object<GDBusConnection> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    GDBusConnection* connection = bus.get();
    if (connection == nullptr || !claimHostName(connection)) {
        std::cerr << "korvane-test-peer-host: cannot claim the host's bus name\n";
        return 1;
    }
    const KorvaneLinux::GLibHandles::MainLoop loop(g_main_loop_new(nullptr, FALSE));
    g_unix_signal_add(SIGTERM, quit, loop.get());
    std::ofstream record(recordPath, std::ios::app);
    FinderReplayGuard replayGuard;
    {
        KorvaneLinux::DBusDistributedCenter center(connection, nullptr);
        center.addObserver(Contract::requestNotificationName, [&](const auto& object) {
            if (!object)
                return;
            const auto message = FinderMessageCodec::decode(*object);
            if (!message) {
                record << "refused undecodable" << std::endl;
                return;
            }
            const auto nowMs = currentTimeMs();
            const std::string key = sharedKey();
            if (const auto failure = FinderMessageSigning::validate(
                    *message, key, nowMs, FinderMessageSigning::windowMs)) {
                record << "refused " << FinderMessageSigning::rawValue(*failure) << std::endl;
                return;
            }
            if (!replayGuard.admitStamped(message->id, message->timestampMs, nowMs,
                                          FinderMessageSigning::windowMs)) {
                record << "refused replay" << std::endl;
                return;
            }
            if (message->kind != FinderMessage::Kind::click || !message->payload) {
                record << "refused " << rawValue(message->kind) << std::endl;
                return;
            }
            record << FinderMessageCodec::encodeValue(*message->payload) << std::endl;
            if (!acknowledges)
                return;
            const auto ack = FinderMessageSigning::sealed(
                FinderMessage(FinderMessage::Kind::ack, std::nullopt, currentTimeMs(), message->id),
                key);
            center.post(Contract::eventNotificationName, FinderMessageCodec::encode(ack));
        });
        // A round trip puts the subscription in place before the test is told to go on.
        KorvaneLinux::GLibHandles::Variant id(g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
        std::ofstream(readyPath) << "ready\n";
        g_main_loop_run(loop.get());
    }
    return 0;
}
