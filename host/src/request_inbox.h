#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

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
    };
    Pushed push(Lane lane, std::string_view text);

    // The next text, sealed ones first; nothing when both lanes are empty, which makes the inbox
    // idle again.
    std::optional<std::string> take();

    // The most each lane has held at once since the start.
    Load peak(Lane lane) const;

  private:
    struct Queue {
        Limits limits;
        std::deque<std::string> texts;
        Load load;
        Load peak;
    };
    struct State {
        Queue sealed;
        Queue unproven;
        bool taking = false;
    };

    FinderMenuKit::Guarded<State> state_;
};

}  // namespace KorvaneHost
