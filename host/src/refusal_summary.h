// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu_kit/support/guarded.h"

namespace KorvaneHost {

// Why the host did not take a request.
enum class Refusal {
    noText,
    tooLarge,
    notAMessage,
    idNotAUUID,
    badMAC,
    expired,
    fromFuture,
    seenBefore,
    notAClick,
    // More requests came at once than the host could check; these were dropped unread.
    unchecked,
};
inline constexpr std::size_t kRefusalKinds = 10;

std::string_view describe(Refusal refusal);

// Counts refused requests so that the log gets a few lines per period however many arrive: a
// process without the key can post thousands a second, and a line for each would cost more than
// refusing them. Any thread may note; lines are taken on one.
class RefusalSummary {
  public:
    static constexpr int periodSeconds = 10;

    void note(Refusal refusal);
    // One line per reason noted since the last call, such as
    // "refused 12 messages in the last 10 s: bad MAC"; the counts start again from zero.
    std::vector<std::string> takeLines();

  private:
    FinderMenuKit::Guarded<std::array<std::uint64_t, kRefusalKinds>> counts_;
};

}  // namespace KorvaneHost
