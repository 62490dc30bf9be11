// SPDX-License-Identifier: MIT
#include "host/src/serve.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/shared_state/host_events.h"
#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "host/src/action_performer.h"
#include "host/src/action_worker.h"
#include "host/src/config_command.h"
#include "host/src/gio_desktop.h"
#include "host/src/host_text.h"
#include "host/src/refusal_summary.h"
#include "host/src/request_handler.h"
#include "host/src/request_listener.h"
#include "host/src/shared_file_keeper.h"
#include "host/src/shared_file_watch.h"
#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/linux_homes.h"
#include "linux/session_bus.h"
#include "linux/thread_handoff.h"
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

enum class Claim { owned, taken };

// Synchronous, so that a second instance knows at once that it is one.
KorvaneLinux::Result<Claim> claimHostName(GDBusConnection* bus) {
    GError* failure = nullptr;
    const GLibHandles::Variant reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", std::string(Contract::hostBundleID).c_str(), kNameFlagDoNotQueue),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &failure));
    const GLibHandles::Error error(failure);
    if (!reply) {
        return KorvaneLinux::Failure{error ? error->message : "no answer from the bus"};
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

// A repeating source that runs a function it owns.
gboolean runFunction(gpointer function) {
    (*static_cast<std::function<void()>*>(function))();
    return G_SOURCE_CONTINUE;
}

void deleteFunction(gpointer function) {
    delete static_cast<std::function<void()>*>(function);
}

gboolean runOnce(gpointer function) {
    KorvaneLinux::ThreadHandoff::takeOver(function);
    (*static_cast<std::function<void()>*>(function))();
    return G_SOURCE_REMOVE;
}

std::string describePeaks(const RequestListener& listener) {
    const auto describe = [&listener](RequestInbox::Lane lane, std::string_view name) {
        const RequestInbox::Load peak = listener.peak(lane);
        return std::to_string(peak.count) + " " + std::string(name) + " (" +
               std::to_string(peak.bytes) + " bytes)";
    };
    return "the request inbox held at most " + describe(RequestInbox::Lane::sealed, "sealed") +
           " and " + describe(RequestInbox::Lane::unproven, "unproven") + " requests at once";
}

std::string describePrecedence(const RequestListener& listener) {
    const RequestInbox::Precedence precedence = listener.precedence();
    return "the request inbox passed on " + std::to_string(precedence.sealedTaken) +
           " sealed requests, each after at most " +
           std::to_string(precedence.mostUnprovenAheadOfSealed) + " unproven ones";
}

bool isQuietLaunch() {
    const char* value =
        std::getenv(std::string(FinderMenuKit::FinderMenuContract::quietLaunchEnvironment).c_str());
    return value != nullptr && std::string_view(value) == "1";
}

// Started by hand in a terminal: the one typing reads the answer there, and no dialog should
// hold the shell.
bool fromTerminal() {
    return ::isatty(STDIN_FILENO) == 1 || ::isatty(STDERR_FILENO) == 1;
}

// Another instance runs: a quiet launch comes from the extension, which may launch twice in a
// row (or from the session's autostart); the user asked for nothing and hears nothing, and
// nothing failed. Anyone else asked for a host and is told there is one.
int stepAside(GioDesktop& desktop) {
    const std::string message = HostText::localized("Korvane 已在运行。");
    if (isQuietLaunch()) {
        desktop.log(message);
        return kExitOK;
    }
    if (fromTerminal()) {
        desktop.log(message);
    } else {
        desktop.tell({"Korvane", message});
        desktop.waitUntilTold();
    }
    return kExitAlreadyRunning;
}

// Runs `work` on the next turn of the main loop, from any thread.
void onMainLoop(std::function<void()> work) {
    auto* held = new std::function<void()>(std::move(work));
    KorvaneLinux::ThreadHandoff::handOver(held);
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, runOnce, held, deleteFunction);
}

}  // namespace

int runServe() {
    auto connected = KorvaneLinux::SessionBus::connect();
    if (!connected) {
        GioDesktop withoutBus(nullptr);
        withoutBus.tell(
            cannotStart(HostText::format("无法准备共享文件：%s", {connected.reason()})));
        withoutBus.waitUntilTold();
        return 1;
    }
    const GLibHandles::Object<GDBusConnection> bus = std::move(connected).value();
    GioDesktop desktop(bus.get());
    // The claim below decides; this only keeps a second instance from touching the shared files
    // when the first one is plainly there.
    if (KorvaneLinux::SessionBus::nameHasOwner(bus.get(), Contract::hostBundleID)) {
        return stepAside(desktop);
    }

    const std::string hostHome = KorvaneLinux::LinuxHomes::hostHome();
    const std::string sharedDirectory = sharedDirectoryOf(hostHome);
    if (auto ready = PrivateFiles::ensurePrivateDirectory(sharedDirectory); !ready) {
        desktop.tell(cannotStart(HostText::format("无法准备共享文件：%s", {ready.reason()})));
        desktop.waitUntilTold();
        return 1;
    }
    auto key = ensureKey(sharedDirectory);
    if (!key) {
        desktop.tell(cannotStart(HostText::format("无法准备共享文件：%s", {key.reason()})));
        desktop.waitUntilTold();
        return 1;
    }
    FinderMenuKit::LinuxFileManager fileManager;
    ConfigOutcome config = ensureConfig(sharedDirectory, fileManager);
    if (!config) {
        // The menu tells the user, once for each version of the file, and a click it refuses
        // says why; a notice from here as well would say it twice at every login.
        desktop.log("the configuration file " + configPathOf(sharedDirectory) +
                    " cannot be read, and is left as it is: " + config.reason());
    }
    desktop.log(std::string(key->created ? "made a new key; " : "kept the key; ") +
                (config && config->status == ConfigStatus::created ? "wrote the configuration"
                                                                   : "configuration present"));

    // Answers to questions and the ends of launches come on the main thread; the work they
    // continue goes back to the worker, as long as there is one. Set and read on the main
    // thread only.
    std::function<void(std::function<void()>)> toWorker;
    ActionPerformer performer({sharedDirectory, userHome()}, desktop,
                              config && config->config
                                  ? *config->config
                                  : FinderMenuKit::FinderMenuConfig::defaultConfiguration(),
                              [&toWorker](std::function<void()> work) {
                                  if (toWorker) {
                                      toWorker(std::move(work));
                                  }
                              });
    const GLibHandles::MainLoop loop(g_main_loop_new(nullptr, FALSE));
    auto refusals = std::make_shared<RefusalSummary>();
    {
        // Declared after the performer and before the center: the worker finishes its jobs
        // before the performer goes, and no click reaches it once it has stopped.
        ActionWorker worker;
        toWorker = [&worker](std::function<void()> work) { worker.enqueue(std::move(work)); };
        KorvaneLinux::DBusDistributedCenter center(bus.get(), nullptr);
        auto post = [&center](const std::string& text) {
            center.post(Contract::eventNotificationName, text);
        };
        // Called on the reader's thread as well as the main thread: the lines wait for the main
        // loop, so that writing them never holds up the next request.
        const auto logLater = [&desktop](const std::string& line) {
            onMainLoop([&desktop, line] { desktop.log(line); });
        };
        RequestHandler handler(
            key->key,
            {post,
             [&worker, &performer](FinderMenuKit::FinderClickPayload payload,
                                   std::optional<KorvaneLinux::ParentWindow> parentWindow) {
                 worker.enqueue([&performer, payload = std::move(payload),
                                 parentWindow = std::move(parentWindow)]() mutable {
                     performer.perform(std::move(payload), std::move(parentWindow));
                 });
             },
             logLater, [&refusals](Refusal refusal) { refusals->note(refusal); },
             FinderMenuKit::currentTimeMs});
        // A sealed click is acknowledged on the reader's thread, from a connection of its own,
        // before anything else happens to it.
        const auto answer = [&handler](std::string_view text,
                                       const std::optional<KorvaneLinux::ParentWindow>& parent,
                                       KorvaneLinux::BroadcastReader::Answerer& answerer) {
            handler.handle(
                text,
                [&answerer](const std::string& event) {
                    answerer.post(Contract::eventNotificationName, event);
                },
                parent);
        };
        // Listening before the name is claimed: an extension that sees the name appear may send
        // a click at once. The requests wait in the inbox until the host serves, which a host
        // that loses the claim never does.
        const auto address = KorvaneLinux::SessionBus::address();
        auto listening =
            address ? RequestListener::start(
                          *address, nullptr, key->key, answer,
                          [&handler](const std::string& text,
                                     const std::optional<KorvaneLinux::ParentWindow>& parent) {
                              handler.handle(text, parent);
                          },
                          refusals)
                    : KorvaneLinux::Failure{address.reason()};
        if (!listening) {
            desktop.log("cannot listen for requests: " + listening.reason());
            return 1;
        }
        const std::unique_ptr<RequestListener> listener = std::move(listening).value();
        const auto claim = claimHostName(bus.get());
        if (!claim) {
            desktop.log("cannot claim the bus name: " + claim.reason());
            return 1;
        }
        if (*claim == Claim::taken) {
            return stepAside(desktop);
        }
        const auto announceReady = [&post, &key] {
            if (auto ready = sealedEvent(FinderMessage::Kind::hostReady, key->key,
                                         FinderMenuKit::currentTimeMs())) {
                post(*ready);
            }
        };
        SharedFileKeeper keeper(sharedDirectory, key->key, fileManager);
        // The extension rereads both files on any event; hostReady is the one that says so.
        SharedFileWatch watch(keeper, hostHome, [&desktop, &announceReady](const auto& outcome) {
            for (const std::string& problem : outcome.problems) {
                desktop.log("cannot keep the shared files: " + problem);
            }
            if (outcome.clearedLock) {
                desktop.log(*outcome.clearedLock);
            }
            if (outcome.restoredKey) {
                desktop.log("put the key file back");
            }
            if (outcome.restoredConfig) {
                desktop.log("put the configuration file back");
            }
            if (outcome.restoredAny()) {
                announceReady();
            }
        });
        announceReady();
        desktop.log("ready");

        const auto logRefusals = [&desktop, &refusals] {
            for (const std::string& line : refusals->takeLines()) {
                desktop.log(line);
            }
        };
        guint summary = g_timeout_add_seconds_full(
            G_PRIORITY_DEFAULT, RefusalSummary::periodSeconds, runFunction,
            new std::function<void()>(logRefusals), deleteFunction);
        guint term = g_unix_signal_add(SIGTERM, quitLoop, loop.get());
        guint interrupt = g_unix_signal_add(SIGINT, quitLoop, loop.get());
        gulong closed = g_signal_connect(bus.get(), "closed", G_CALLBACK(quitOnClose), loop.get());
        listener->answerOnReader();
        g_main_loop_run(loop.get());
        g_source_remove(summary);
        g_source_remove(term);
        g_source_remove(interrupt);
        g_signal_handler_disconnect(bus.get(), closed);
        toWorker = nullptr;
        logRefusals();
        desktop.log(describePeaks(*listener));
        desktop.log(describePrecedence(*listener));
        desktop.log("stopping");
    }
    return 0;
}

}  // namespace KorvaneHost
