// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finder_extension/platform/platform.h"
#include "finder_extension/src/click_outcome.h"
#include "finder_extension/src/config_file_read.h"
#include "finder_extension/src/extension_logger.h"
#include "finder_extension/src/finder_config_store.h"
#include "finder_extension/src/localized_text.h"
#include "menu_kit/messaging/finder_click_payload.h"
#include "menu_kit/messaging/finder_message.h"
#include "menu_kit/messaging/finder_replay_guard.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

// The extension's only channel to the host application: the shared key and configuration files,
// signed click requests with a short wait for their acknowledgement, a quiet launch of the host
// application, and alerts when it cannot be reached.
//
// Everything but the key is main-thread state; the key is read by whichever thread signs.
class FinderHostLink : public std::enable_shared_from_this<FinderHostLink> {
  public:
    static constexpr std::chrono::milliseconds ackTimeout{3000};
    // After the files were read because of a message, the next read waits this long: messages
    // anyone on the bus may post then cost two examinations of the files each, never a read.
    static constexpr std::chrono::milliseconds rereadInterval{100};
    // At most one line for refused messages in this time; the rest are counted in one line.
    static constexpr std::chrono::milliseconds refusalLogInterval{1000};

    // Reads no file and registers nothing.
    explicit FinderHostLink(const Platform& platform);

    // Reads the key file and the configuration file into the link and the store.
    void reloadSharedFiles(const FinderConfigStore& store);
    // Registers for the host application's messages, handled against `store`. Main thread.
    void start(const FinderConfigStore& store);
    // Sends a click request, or launches the host application instead. `parentWindow` (a
    // parent-window text, or empty) goes beside the signed request, for the host's dialogs.
    // Main thread.
    void sendClick(const FinderMenuKit::FinderClickPayload& payload,
                   const std::string& parentWindow = {});
    // Launches the host application quietly. Main thread.
    void launchHost();
    // Tells `observer`, on the main thread, how each later click handed to sendClick() or
    // launchHost() ended: once per click. One observer at a time. Main thread.
    void observeClickOutcomes(std::function<void(ClickOutcome)> observer);

    const std::string& sharedDirectory() const { return sharedDirectory_; }
    // The id of the click request still waiting for its acknowledgement. Main thread.
    std::optional<std::string> pendingAckID() const;

  private:
    struct PendingAck {
        std::string id;
        std::shared_ptr<CancellableTask> timer;
    };

    void handleEvent(const std::optional<FinderMenuKit::FinderMessage>& message,
                     const FinderConfigStore& store);
    void handleAck(const FinderMenuKit::FinderMessage& ack, const FinderConfigStore& store);
    bool validates(const FinderMenuKit::FinderMessage& message) const;
    // A valid ack for the click that waits ends its wait.
    void endWaitFor(const std::string& id);
    // Reads the shared files again: every one when `all`, else those whose identity changed
    // since they were last read. True when one was read.
    bool readSharedFiles(const FinderConfigStore& store, bool all);
    // Reads what changed, now or, within rereadInterval of the last such read, once it ends.
    void recheckSharedFiles(const FinderConfigStore& store);
    // Tells the user, once for each version of the file, that the configuration does not read.
    void noteConfigRead(const std::string& path, const std::optional<FileIdentity>& identity,
                        const ConfigFileRead& read);
    void logReload() const;
    void refuseMessage();
    void startAckTimer(const std::string& id);
    // Ends the wait for an acknowledgement; true when one was running.
    bool cancelPendingAck();
    // Starts the host application: the click's outcome when it is known at once, or nothing when
    // the platform's report of the launch will tell it.
    std::optional<ClickOutcome> startLaunch();
    void report(ClickOutcome outcome);
    void presentAlert(const std::string& title, const std::string& message);
    std::int64_t nowMs() const;
    static std::int64_t nowMsOf(Clock& clock);

    // What the screen of incoming messages keeps, on whichever thread the center screens.
    struct Screening {
        // A message that is no answer waits in the main queue; others are turned away meanwhile.
        std::atomic<bool> lookQueued{false};
        // Refused messages turned away, for the next summary line.
        std::atomic<std::int64_t> refusalsTurnedAway{0};
        // An answer is let through once: a copy replayed by another program costs nothing.
        FinderMenuKit::Guarded<FinderMenuKit::FinderReplayGuard> seenAcks;
    };

    std::shared_ptr<DistributedCenter> center_;
    std::vector<ObserverToken> observers_;
    std::optional<PendingAck> pendingAck_;
    std::function<void(ClickOutcome)> outcomeObserver_;
    // Shared with the screen of incoming messages, which may run on the center's own thread.
    std::shared_ptr<FinderMenuKit::Guarded<std::string>> keyLock_ =
        std::make_shared<FinderMenuKit::Guarded<std::string>>();
    std::shared_ptr<Screening> screening_ = std::make_shared<Screening>();
    std::string sharedDirectory_;
    // The files as they were when last read; touched where the files are read, which is the
    // main thread once the link has started.
    std::optional<FileIdentity> keyRead_;
    std::optional<FileIdentity> configRead_;
    // Main thread: whether a read because of a message was made within rereadInterval, and
    // whether a message has asked for another since.
    bool rereadCooling_ = false;
    bool rereadWanted_ = false;
    // Main thread: whether a refusal was logged within refusalLogInterval, and how many were
    // not logged since.
    bool refusalsQuiet_ = false;
    std::int64_t refusalsUnlogged_ = 0;
    // The version of the configuration file the user was last told does not read.
    std::optional<FileIdentity> configToldAbout_;

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<Workspace> workspace_;
    std::shared_ptr<FileSystem> fileSystem_;
    std::shared_ptr<Alerts> alerts_;
    std::shared_ptr<Clock> clock_;
    L l_;
    ExtensionLogger log_;
};

}  // namespace KorvaneFinderSync
