// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "linux/parent_window.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneHost {

// Requests on their way from the bus's thread to the main thread, in two lanes bounded in count
// and bytes. The main thread takes sealed requests (the precheck found a key holder's code)
// before unproven ones, so a flood of forgeries holds up a click by one unproven request at
// most, and what the host holds for a flood stays within the lanes' limits: the rest is dropped
// unread.
class RequestInbox {
  public:
    enum class Lane { sealed, unproven };
    struct Limits {
        std::size_t count;
        std::size_t bytes;  // a lane that is empty takes one text of any size
    };
    struct Load {
        std::size_t count = 0;
        std::size_t bytes = 0;
    };

    RequestInbox(Limits sealedLimits, Limits unprovenLimits);

    struct Pushed {
        bool queued = false;
        // The inbox was idle: the caller arranges for the main thread to take.
        bool wakeTaker = false;
        // A sealed text after handOverSealed(): not queued, the pusher handles it itself.
        bool pusherHandles = false;
    };
    // `parentWindow` is the window the request came from, kept with it.
    Pushed push(Lane lane, std::string_view text,
                std::optional<KorvaneLinux::ParentWindow> parentWindow = std::nullopt);

    struct Request {
        std::string text;
        std::optional<KorvaneLinux::ParentWindow> parentWindow;
    };
    // The next request, sealed ones first; nothing when both lanes are empty, which makes the
    // inbox idle again.
    std::optional<Request> take();

    // The next sealed text still waiting; once none waits, every sealed text pushed from then on
    // is the pusher's to handle (push says so), and this gives nothing. Taking these until it
    // does hands the sealed lane over in order: each text it gave was taken before the first
    // one a pusher handles was pushed.
    std::optional<Request> handOverSealed();

    // The most each lane has held at once since the start.
    Load peak(Lane lane) const;

    // How well sealed requests were put first, since the start: how many were taken, and the
    // most unproven ones the taker took (and so decoded) while one of them waited, counting one
    // that may still have been in hand when it came. Taken first, none waits behind more than
    // that one, however many forgeries arrive.
    // A sealed text the pusher handles waits behind none.
    struct Precedence {
        std::size_t sealedTaken = 0;
        std::size_t mostUnprovenAheadOfSealed = 0;
    };
    Precedence precedence() const;

  private:
    struct Waiting {
        std::string text;
        std::optional<KorvaneLinux::ParentWindow> parentWindow;
        // Of the unproven ones, those taken before this text came, and the one in hand then.
        std::size_t unprovenBefore = 0;
    };
    struct Queue {
        Limits limits;
        std::deque<Waiting> texts;
        Load load;
        Load peak;
    };
    struct State {
        Queue sealed;
        Queue unproven;
        bool taking = false;
        bool sealedToPusher = false;
        bool lastTakenUnproven = false;
        std::size_t unprovenTaken = 0;
        Precedence precedence;
    };

    static Pushed toPusher(State& state);
    static Request takeFrom(State& state, bool sealed);

    FinderMenuKit::Guarded<State> state_;
};

}  // namespace KorvaneHost
