// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/src/refusal_summary.h"
#include "host/src/request_inbox.h"
#include "linux/broadcast_reader.h"
#include "linux/outcome.h"
#include "linux/parent_window.h"

namespace KorvaneHost {

// Takes the host's requests off the bus on a reader thread of their own, the moment each
// arrives, so that a flood of forgeries neither grows the host nor keeps real clicks waiting:
// each request is sized up, given the seal precheck and put into a lane of a bounded inbox, and
// the main thread takes them from there, sealed ones first.
class RequestListener {
  public:
    // Larger than any click the extension can send: a thousand paths of the longest length Linux
    // allows, every separator escaped, fit with room to spare.
    static constexpr std::size_t maxRequestBytes = 16 * 1024 * 1024;
    static constexpr RequestInbox::Limits sealedLimits{256, 64 * 1024 * 1024};
    static constexpr RequestInbox::Limits unprovenLimits{64, 4 * 1024 * 1024};

    // The request's text, and the window it came from when the poster named one in a form the
    // host reads.
    using Deliver = std::function<void(const std::string& text,
                                       const std::optional<KorvaneLinux::ParentWindow>& parent)>;

    // Listens from the moment it returns: the bus has the match rule and routes every request to
    // the reader. `deliver` runs on `mainContext` (nullptr: the global default) for each request
    // taken from the inbox. What is turned away before it (no text, too large, no room) is noted
    // in `refusals`. A failure when the bus cannot be reached.
    static KorvaneLinux::Result<std::unique_ptr<RequestListener>> start(
        const std::string& busAddress, GMainContext* mainContext, std::string key, Deliver deliver,
        std::shared_ptr<RefusalSummary> refusals);
    // Stops reading and delivering; destroy it on the main thread.
    ~RequestListener();
    RequestListener(const RequestListener&) = delete;
    RequestListener& operator=(const RequestListener&) = delete;

    RequestInbox::Load peak(RequestInbox::Lane lane) const;
    RequestInbox::Precedence precedence() const;

    struct State;

  private:
    explicit RequestListener(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::unique_ptr<KorvaneLinux::BroadcastReader> reader_;
};

}  // namespace KorvaneHost
