// SPDX-License-Identifier: MIT
// Messages arrive from anyone on the session bus. Whatever decodes must encode to the writer's
// canonical text and decode back to itself, and validation must answer for any time stamp,
// judging its age as unbounded integers would.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

using namespace FinderMenuKit;
using FinderMessageSigning::Failure;

namespace {

// Drops input that doesn't decode; a message that does must survive a round trip before
// checkSigning takes it. There the signed text is rebuilt by hand, the message is sealed with
// kKey, and the sealed copy goes through the codec once more. The age checks then run on that
// resent copy, so they cover what a receiver would hold. The two keys have to differ, since the
// badMAC check depends on it.
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kOtherKey = "fedcba9876543210fedcba9876543210";

// The limits are held in 128 bits so that a clock outside the 64-bit range can be compared with
// them before it is narrowed.
constexpr __int128 kMin = std::numeric_limits<std::int64_t>::min();
constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();

// Both edges of the window are inclusive. With a stamp of 5000 and a window of 1000, a clock of
// 6000 passes, 6001 is expired, 4000 passes and 3999 is fromFuture. The 128-bit subtraction can't
// overflow for 64-bit inputs.
std::optional<Failure> expectedAge(__int128 nowMs, __int128 stampMs, __int128 windowMs) {
    const __int128 age = nowMs - stampMs;
    if (age > windowMs)
        return Failure::expired;
    if (-age > windowMs)
        return Failure::fromFuture;
    return std::nullopt;
}

bool isLowerHex(const std::string& text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void checkSigning(const FinderMessage& message) {
    std::string content = std::string(rawValue(message.kind)) + "\n" + message.id + "\n" +
                          std::to_string(message.timestampMs) + "\n";
    // Without a payload the content still ends with the line feed after the time stamp.
    if (message.payload)
        content += FinderMessageCodec::encodeValue(*message.payload);
    KV_FUZZ_CHECK(FinderMessageSigning::signedContent(message) == content);

    // The received code, right or wrong, is judged without failing.
    (void)FinderMessageSigning::validate(message, kKey, message.timestampMs,
                                         FinderMessageSigning::windowMs);

    const FinderMessage sealed = FinderMessageSigning::sealed(message, kKey);
    KV_FUZZ_CHECK(sealed.mac.size() == 64 && isLowerHex(sealed.mac));
    // The clock equals the stamp, so the age is zero and only the wrong key can account for the
    // failure.
    KV_FUZZ_CHECK(FinderMessageSigning::validate(sealed, kOtherKey, sealed.timestampMs,
                                                 FinderMessageSigning::windowMs) ==
                  Failure::badMAC);
    const auto resent = FinderMessageCodec::decode(FinderMessageCodec::encode(sealed));
    KV_FUZZ_CHECK(resent && *resent == sealed);

    const __int128 stamp = sealed.timestampMs;
    const std::array<std::int64_t, 4> windows = {FinderMessageSigning::windowMs, 0, 1,
                                                 std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t window : windows) {
        const std::array<__int128, 10> clocks = {
            stamp,
            stamp + window,
            stamp + window + 1,
            stamp - window,
            stamp - window - 1,
            kMin,
            kMax,
            0,
            stamp + 1,
            stamp - 1,
        };
        for (const __int128 now : clocks) {
            // A stamp near either limit puts some clocks out of range, and the cast below would
            // turn them into other times.
            if (now < kMin || now > kMax)
                continue;
            KV_FUZZ_CHECK(FinderMessageSigning::validate(*resent, kKey,
                                                         static_cast<std::int64_t>(now), window) ==
                          expectedAge(now, stamp, window));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = FinderMessageCodec::decode(KorvaneFuzz::text(data, size));
    if (!message)
        return 0;

    const std::string canonical = FinderMessageCodec::encode(*message);
    const auto again = FinderMessageCodec::decode(canonical);
    KV_FUZZ_CHECK(again && *again == *message);
    KV_FUZZ_CHECK(FinderMessageCodec::encode(*again) == canonical);

    checkSigning(*message);
    return 0;
}
