// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/terminal_front.h"

#include <glib.h>

#include <memory>
#include <optional>
#include <ostream>
#include <variant>

#include "finder_extension/platform/linux/glib_main_queue.h"
#include "finder_extension/platform/linux/linux_platform.h"
#include "finder_extension/src/click_outcome.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/terminal/menu_tree.h"
#include "finder_extension/terminal/terminal_alerts.h"
#include "finder_extension/terminal/terminal_event_flags.h"
#include "finder_extension/terminal/terminal_finder_controller.h"
#include "finder_extension/terminal/terminal_images.h"
#include "finder_extension/terminal/terminal_pasteboard.h"
#include "linux/session_bus.h"

namespace KorvaneFinderSync {
namespace {

// Runs the main context until `done` holds and no posted job is waiting.
void runUntil(GMainContext* context, const GLibMainQueue& queue,
              const std::function<bool()>& done) {
    // Waiting jobs are run before `done` is asked. The iteration blocks until something is ready,
    // so a condition that no event can fulfil would wait for ever; one that is always true simply
    // drains the queue.
    while (queue.pendingJobCount() > 0 || !done())
        g_main_context_iteration(context, TRUE);
}

std::shared_ptr<PlatformMenuItem> chosenEntry(const PlatformMenu& menu,
                                              const TerminalOptions& options) {
    switch (options.entryBy) {
        case TerminalOptions::EntryBy::tag:
            return MenuTree::findByTag(menu, options.tag);
        case TerminalOptions::EntryBy::title:
            return MenuTree::findByTitle(menu, options.entryText);
        case TerminalOptions::EntryBy::path:
            return MenuTree::findByPath(menu, options.entryText);
    }
    // Reached only if entryBy holds none of the listed values; the caller treats it like an entry
    // that was not found.
    return nullptr;
}

// Copies are done at once, on the caller; every other command is handed to the host link, which
// reports how it ended.
bool goesToHostLink(const FinderMenuKit::FinderMenuItemSpec::Command& command) {
    return !std::holds_alternative<FinderMenuKit::FinderMenuItemSpec::CopyPaths>(command) &&
           !std::holds_alternative<FinderMenuKit::FinderMenuItemSpec::CopyFileNames>(command);
}

std::string describeEntry(const TerminalOptions& options) {
    return options.entryBy == TerminalOptions::EntryBy::tag ? "tag " + std::to_string(options.tag)
                                                            : "\"" + options.entryText + "\"";
}

}  // namespace

// Works in stages: connect, assemble the platform, let the start-up job run, build the menu, print
// it or click one entry, then drain and tear down. The order matters because the menu is built
// after the start-up work.
int runTerminalFront(const TerminalOptions& options, std::ostream& out, std::ostream& err) {
    auto bus = KorvaneLinux::SessionBus::connect();
    if (!bus) {
        err << "korvane-finder-sync: no session bus: " << bus.reason() << "\n";
        return exitAlerted;
    }
    // Borrowed from `bus`, which stays in scope until the final flush.
    GDBusConnection* connection = bus->get();

    // The callbacks below capture these two by reference, so they are declared ahead of the
    // platform and the delegate and outlive both.
    int alertsShown = 0;
    std::optional<ClickOutcome> outcome;

    Platform platform = makeLinuxPlatform(connection, nullptr);
    // The cast relies on makeLinuxPlatform supplying a GLibMainQueue. This extra reference gives
    // access to the context and the pending count.
    auto queue = std::static_pointer_cast<GLibMainQueue>(platform.mainQueue);
    platform.finderController =
        std::make_shared<TerminalFinderController>(options.paths, options.target);
    platform.pasteboard = std::make_shared<TerminalPasteboard>([&](const std::string& text) {
        out << text << "\n" << std::flush;
    });
    platform.eventFlags = std::make_shared<TerminalEventFlags>(options.holdsOption);
    platform.alerts = std::make_shared<TerminalAlerts>([&](const AlertSpec& alert) {
        ++alertsShown;
        out << alert.messageText << "\n" << alert.informativeText << "\n" << std::flush;
    });
    platform.images = std::make_shared<TerminalImages>();

    int status = exitSucceeded;
    {
        FinderSyncDelegate delegate(platform);
        delegate.link()->observeClickOutcomes([&](ClickOutcome ended) {
            outcome = ended;
            // These two are printed as they arrive. An acknowledgement is held back until the end,
            // where it is printed only if no alert was shown; other outcomes are just stored.
            if (ended == ClickOutcome::launched || ended == ClickOutcome::noKey)
                out << rawValue(ended) << "\n" << std::flush;
        });
        GMainContext* context = queue->context();
        // The start-up job: the host link starts listening, the volume watcher scans.
        runUntil(context, *queue, [] { return true; });

        const auto menu = delegate.renderMenu(options.menuKind);
        if (options.command == TerminalOptions::Command::menu) {
            // No menu at all prints nothing and still counts as success.
            if (menu)
                out << MenuTree::print(*menu->menu) << std::flush;
        } else if (const auto entry = menu ? chosenEntry(*menu->menu, options) : nullptr; !entry) {
            // A missing menu ends here too, since there is nothing to look the entry up in.
            err << "korvane-finder-sync: the menu has no entry " << describeEntry(options) << "\n";
            status = exitUsage;
        } else {
            // Whichever way the entry was chosen, the click is made by its tag.
            delegate.menuItemClicked(*menu, entry->tag);
            const auto planned = menu->built.items.find(entry->tag);
            // A copy reports no outcome, so waiting for one would never end. An entry without a
            // planned item is likewise not waited for.
            const bool reachesHost =
                planned != menu->built.items.end() && goesToHostLink(planned->second.command);
            // For a copy this only drains the queue. For other commands it also waits until the
            // link has reported how the click ended.
            runUntil(context, *queue, [&] { return !reachesHost || outcome.has_value(); });
            // A click dropped for want of a key fails whatever the front does with alerts.
            if (alertsShown > 0 || outcome == ClickOutcome::noKey)
                status = exitAlerted;
            else if (outcome == ClickOutcome::acknowledged)
                out << rawValue(*outcome) << "\n" << std::flush;
        }
        // The delegate and the platform go while their main context can still run.
        runUntil(context, *queue, [] { return true; });
    }
    // Drops the platform's shared parts first and the queue last, after the delegate has gone with
    // its scope.
    platform = Platform{};
    queue.reset();
    // Posts leave without waiting; whatever is still on its way goes out before the process ends.
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    return status;
}

}  // namespace KorvaneFinderSync
