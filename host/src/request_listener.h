// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/src/refusal_summary.h"
#include "host/src/request_inbox.h"
#include "linux/broadcast_reader.h"
#include "linux/outcome.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {

// Takes the host's requests off the bus on a reader thread of their own, the moment each
// arrives, so that a flood of forgeries neither grows the host nor keeps real clicks waiting:
// each request is sized up, given the seal precheck and put into a lane of a bounded inbox, and
// the main thread takes them from there, sealed ones first. Once the host serves, a sealed one is
// answered there and then instead, on the reader's thread, so that a click's acknowledgement
// waits for no turn of the main loop and no other thread.
class RequestListener {
  public:
    // The longest path the host acts on (PATH_MAX bytes with its NUL) as the extension writes it
    // in JSON: the leading separator escaped to two bytes, every other byte a control character
    // escaped to six.
    static constexpr std::size_t longestWrittenPathBytes = 2 + (PATH_MAX - 2) * 6;
    // The rest of a click: its keys, id, code, time stamp, action and item id, with room to spare.
    static constexpr std::size_t clickEnvelopeBytes = 1024;
    // The longest click the extension can write: the most selected paths and the target folder,
    // each of the longest length quoted and followed by a comma. A request longer than that is a
    // forgery, refused for its length alone before anything reads it.
    static constexpr std::size_t maxRequestBytes =
        (static_cast<std::size_t>(FinderMenuKit::FinderMenuContract::maxSelectedPaths) + 1) *
            (longestWrittenPathBytes + 3) +
        clickEnvelopeBytes;
    static constexpr RequestInbox::Limits sealedLimits{256, 64 * 1024 * 1024};
    static constexpr RequestInbox::Limits unprovenLimits{64, 4 * 1024 * 1024};

    // The request's text, and the window it came from when the poster named one in a form the
    // host reads.
    using Deliver = std::function<void(const std::string& text,
                                       const std::optional<KorvaneLinux::ParentWindow>& parent)>;
    // Runs on the reader's thread; `answerer` posts from there without waiting for the write.
    using Answer = std::function<void(std::string_view text,
                                      const std::optional<KorvaneLinux::ParentWindow>& parent,
                                      KorvaneLinux::BroadcastReader::Answerer& answerer)>;

    // Listens from the moment it returns: the bus has the match rule and routes every request to
    // the reader. `deliver` runs on `mainContext` (nullptr: the global default) for each request
    // taken from the inbox, and `answer` for each sealed one after answerOnReader(). What is
    // turned away before either (no text, too large, no room) is noted in `refusals`. A failure
    // when the bus cannot be reached.
    static KorvaneLinux::Result<std::unique_ptr<RequestListener>> start(
        const std::string& busAddress, GMainContext* mainContext, std::string key, Answer answer,
        Deliver deliver, std::shared_ptr<RefusalSummary> refusals);
    // Stops reading and delivering; destroy it on the main thread.
    ~RequestListener();
    RequestListener(const RequestListener&) = delete;
    RequestListener& operator=(const RequestListener&) = delete;

    // From now on sealed requests skip the inbox; those waiting in it are delivered first, before
    // this returns. On the main thread, and not before the host knows it is the one that serves:
    // a host that loses the bus name to another must act on none of them.
    void answerOnReader();

    RequestInbox::Load peak(RequestInbox::Lane lane) const;
    RequestInbox::Precedence precedence() const;

    struct State;

  private:
    explicit RequestListener(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::unique_ptr<KorvaneLinux::BroadcastReader> reader_;
};

}  // namespace KorvaneHost
