#include "host/src/serve.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/src/action_performer.h"
#include "host/src/action_worker.h"
#include "host/src/gio_desktop.h"
#include "host/src/host_events.h"
#include "host/src/host_text.h"
#include "host/src/private_files.h"
#include "host/src/request_handler.h"
#include "host/src/shared_files.h"
#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/linux_homes.h"
#include "linux/session_bus.h"
#include "menu_kit/config/linux_file_manager.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
namespace GLibHandles = KorvaneLinux::GLibHandles;
using FinderMenuKit::FinderMessage;

constexpr guint32 kNameFlagDoNotQueue = 4;
constexpr guint32 kNameReplyPrimaryOwner = 1;
constexpr guint32 kNameReplyAlreadyOwner = 4;

enum class Claim { owned, taken, failed };

// Synchronous, so that a second instance knows at once that it is one.
Claim claimHostName(GDBusConnection* bus, std::string& problem) {
    GError* failure = nullptr;
    const GLibHandles::Variant reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", std::string(Contract::hostBundleID).c_str(), kNameFlagDoNotQueue),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &failure));
    const GLibHandles::Error error(failure);
    if (!reply) {
        problem = error ? error->message : "no answer from the bus";
        return Claim::failed;
    }
    guint32 result = 0;
    g_variant_get(reply.get(), "(u)", &result);
    return result == kNameReplyPrimaryOwner || result == kNameReplyAlreadyOwner ? Claim::owned
                                                                                : Claim::taken;
}

gboolean quitLoop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

void quitOnClose(GDBusConnection*, gboolean, GError*, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

Notice cannotStart(std::string body) {
    return {HostText::localized("Korvane 无法启动"), std::move(body)};
}

bool isQuietLaunch() {
    const char* value =
        std::getenv(std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

int runServe() {
    std::string problem;
    const GLibHandles::Object<GDBusConnection> bus(KorvaneLinux::SessionBus::connect(problem));
    if (!bus) {
        GioDesktop(nullptr).tell(cannotStart(HostText::format("无法准备共享文件：%s", {problem})));
        GioDesktop::waitForDialogs();
        return 1;
    }
    GioDesktop desktop(bus.get());
    Claim claim = claimHostName(bus.get(), problem);
    if (claim != Claim::owned) {
        if (claim == Claim::taken) {
            // A quiet launch comes from the extension, which may launch twice in a row; the user
            // asked for nothing and hears nothing.
            const std::string message = HostText::localized("Korvane 已在运行。");
            if (isQuietLaunch()) {
                desktop.log(message);
            } else {
                desktop.tell({"Korvane", message});
                GioDesktop::waitForDialogs();
            }
        } else {
            desktop.log("cannot claim the bus name: " + problem);
        }
        return claim == Claim::taken ? 0 : 1;
    }

    const std::string sharedDirectory = sharedDirectoryOf(KorvaneLinux::LinuxHomes::hostHome());
    if (auto failure = PrivateFiles::ensurePrivateDirectory(sharedDirectory)) {
        desktop.tell(cannotStart(HostText::format("无法准备共享文件：%s", {failure->reason})));
        GioDesktop::waitForDialogs();
        return 1;
    }
    KeyOutcome key = ensureKey(sharedDirectory);
    if (!key.key) {
        desktop.tell(cannotStart(HostText::format("无法准备共享文件：%s", {key.problem})));
        GioDesktop::waitForDialogs();
        return 1;
    }
    FinderMenuKit::LinuxFileManager fileManager;
    ConfigOutcome config = ensureConfig(sharedDirectory, fileManager);
    if (config.status == ConfigStatus::unreadable) {
        desktop.tell({HostText::localized("配置文件有误"),
                      HostText::format("配置文件无法读取，已保持原样：%s", {config.problem})});
    }
    desktop.log(std::string(key.created ? "made a new key; " : "kept the key; ") +
                (config.status == ConfigStatus::created ? "wrote the configuration"
                                                        : "configuration present"));

    // Answers to questions and the ends of launches come on the main thread; the work they
    // continue goes back to the worker, as long as there is one. Set and read on the main
    // thread only.
    std::function<void(std::function<void()>)> toWorker;
    ActionPerformer performer(
        {sharedDirectory, userHome()}, desktop,
        config.config.value_or(FinderMenuKit::FinderMenuConfig::defaultConfiguration()),
        [&toWorker](std::function<void()> work) {
            if (toWorker) {
                toWorker(std::move(work));
            }
        });
    const GLibHandles::MainLoop loop(g_main_loop_new(nullptr, FALSE));
    {
        // Declared after the performer and before the center: the worker finishes its jobs
        // before the performer goes, and no click reaches it once it has stopped.
        ActionWorker worker;
        toWorker = [&worker](std::function<void()> work) { worker.enqueue(std::move(work)); };
        KorvaneLinux::DBusDistributedCenter center(bus.get(), nullptr);
        auto post = [&center](const std::string& text) {
            center.post(Contract::eventNotificationName, text);
        };
        RequestHandler handler(
            *key.key, {post,
                       [&worker, &performer](FinderMenuKit::FinderClickPayload payload) {
                           worker.enqueue([&performer, payload = std::move(payload)]() mutable {
                               performer.perform(std::move(payload));
                           });
                       },
                       [&desktop](const std::string& line) { desktop.log(line); },
                       FinderMenuKit::currentTimeMs});
        center.addObserver(
            Contract::requestNotificationName,
            [&handler](const std::optional<std::string>& object) { handler.handle(object); });
        if (auto ready = sealedEvent(FinderMessage::Kind::hostReady, *key.key,
                                     FinderMenuKit::currentTimeMs())) {
            post(*ready);
        }
        desktop.log("ready");

        guint term = g_unix_signal_add(SIGTERM, quitLoop, loop.get());
        guint interrupt = g_unix_signal_add(SIGINT, quitLoop, loop.get());
        gulong closed = g_signal_connect(bus.get(), "closed", G_CALLBACK(quitOnClose), loop.get());
        g_main_loop_run(loop.get());
        g_source_remove(term);
        g_source_remove(interrupt);
        g_signal_handler_disconnect(bus.get(), closed);
        toWorker = nullptr;
        desktop.log("stopping");
    }
    return 0;
}

}  // namespace KorvaneHost
