// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <memory>
#include <string>
#include <string_view>

#include "linux/outcome.h"

namespace KorvaneLinux {

// Posts broadcasts (the signal DBusDistributedCenter::post sends) on a bus connection of its own,
// through the bus daemon's library, written by the posting thread itself: a post reaches the bus
// without a hand-over to GDBus's worker thread, and the caller never waits for a write. What the
// socket does not take at once is written from the main context as soon as it can be. The bus
// routes nothing to the connection.
class BroadcastPoster {
  public:
    // Connected and registered, which waits for the bus's answer; a failure when the bus cannot
    // be reached. Posts are made on the thread that iterates `mainContext` (nullptr: the global
    // default).
    static Result<std::unique_ptr<BroadcastPoster>> start(const std::string& busAddress,
                                                          GMainContext* mainContext);
    // Writes what is still queued, waiting for it (a process that posts and ends loses nothing),
    // then closes. On the main thread.
    ~BroadcastPoster();
    BroadcastPoster(const BroadcastPoster&) = delete;
    BroadcastPoster& operator=(const BroadcastPoster&) = delete;

    // False when the post could not be queued: a name or object that is not text, no memory, or
    // a bus that has gone.
    // `parentWindow`, when not empty, goes with it as the parent-window detail.
    bool post(std::string_view name, std::string_view object, std::string_view parentWindow = {});

    struct State;

  private:
    explicit BroadcastPoster(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace KorvaneLinux
