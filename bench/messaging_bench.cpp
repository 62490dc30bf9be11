// SPDX-License-Identifier: MIT
// The message path: the largest click the extension sends (1000 selected paths of 100 bytes),
// the ack it waits for, and the host's replay guard, each beside what it cannot beat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/support/bench_table.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/messaging/finder_replay_guard.h"

namespace {

using namespace FinderMenuKit;
namespace Signing = FinderMessageSigning;

const std::string kKey(32, '\x5a');
constexpr std::int64_t kNow = 1717171717171;

std::string pathOf100Bytes(int index) {
    std::string path = "/Users/someone/Documents/Projects/报告/" + std::to_string(index) + "/";
    path.resize(100, 'f');
    return path;
}

const FinderMessage& largestClick() {
    static const FinderMessage click = [] {
        FinderClickPayload payload;
        payload.action = FinderClickPayload::Action::openWithApp;
        payload.itemID = UUID::parse("C0FFEE00-1234-4ABC-8DEF-0123456789AB");
        for (int i = 0; i < 1000; ++i)
            payload.selectedPaths.push_back(pathOf100Bytes(i));
        payload.targetPath = "/Users/someone/Documents/Projects";
        return FinderMessage(FinderMessage::Kind::click, payload, kNow,
                             "6F9619FF-8B86-4011-B42D-00CF4FC964FF");
    }();
    return click;
}

const std::string& ackText() {
    static const std::string text = FinderMessageCodec::encode(
        Signing::sealed(FinderMessage(FinderMessage::Kind::ack, std::nullopt, kNow,
                                      "6F9619FF-8B86-4011-B42D-00CF4FC964FF"),
                        kKey));
    return text;
}

// Row: encode + seal of the largest click, against the HMAC that sealing cannot avoid.

void encodeAndSealClick(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Signing::sealedText(largestClick(), kKey));
}

void hmacOfPayloadText(benchmark::State& state) {
    const std::string text = FinderMessageCodec::encodeValue(*largestClick().payload);
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(Signing::hmacSHA256(kKey, text));
}

const auto kSealRow =
    KvBench::addRow({"seal_click", "encode + seal of a 1000 × 100-byte-path click",
                     "bare HMAC-SHA256 over the payload text", "≤ 2.2×"},
                    encodeAndSealClick, hmacOfPayloadText);

// Row: decode + validate of an ack, against parsing its text as JSON.

void decodeAndValidateAck(benchmark::State& state) {
    for (auto _ : state) {
        const auto ack = FinderMessageCodec::decode(ackText());
        benchmark::DoNotOptimize(Signing::validate(*ack, kKey, kNow, Signing::windowMs));
    }
}

void parseAckAsJSON(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(ackText()));
}

const auto kAckRow = KvBench::addRow({"validate_ack", "decode + validate of an ack",
                                      "nlohmann::json::parse of the same text", "≤ 1.5×"},
                                     decodeAndValidateAck, parseAckAsJSON);

// Row: one admit with 20,000 ids remembered, against one with 10.
//
// Admits are timed in batches with the steady clock, because a guard of 10 ids does not stay
// at 10 (below its threshold it forgets nothing) and must be set up afresh outside the timing.
// The large guard runs in its steady state instead: ids expire as fast as they come.

constexpr std::int64_t kWindow = Signing::windowMs;
constexpr int kBatch = 1000;

// Message ids as the host receives them: a UUID text, new each time and fresh in the cache, as
// the decoder has just written it. Only the guard's own state differs between the two sides.
class IdSource {
  public:
    const std::string& next() {
        std::uint64_t n = count_++;
        for (std::size_t i = text_.size(); i-- > 24; n >>= 4)
            text_[i] = "0123456789ABCDEF"[n & 0xF];
        return text_;
    }

  private:
    std::string text_ = "00000000-0000-4000-8000-000000000000";
    std::uint64_t count_ = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void admitWithManyRemembered(benchmark::State& state) {
    constexpr int kHeld = 20'000;
    constexpr std::int64_t kStep = kWindow / kHeld;
    IdSource ids;
    FinderReplayGuard guard;
    std::int64_t now = 0;
    for (int i = 0; i < kHeld; ++i, now += kStep)
        guard.admit(ids.next(), now, kWindow);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) {
            now += kStep;
            benchmark::DoNotOptimize(guard.admit(ids.next(), now, kWindow));
        }
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["held"] = static_cast<double>(guard.seen.size());
}

void admitWithFewRemembered(benchmark::State& state) {
    IdSource ids;
    FinderReplayGuard start;
    for (int i = 0; i < 10; ++i)
        start.admit(ids.next(), 0, kWindow);
    FinderReplayGuard guard = start;
    std::int64_t now = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(guard.admit(ids.next(), ++now, kWindow));
        state.SetIterationTime(secondsSince(begin));
        guard = start;
    }
    state.counters["held"] = static_cast<double>(start.seen.size());
}

const bool kAdmitRow = [] {
    const auto row = KvBench::addRow({"admit", "one admit, 20,000 ids remembered",
                                      "one admit, 10 ids remembered", "≈ 1×", kBatch},
                                     admitWithManyRemembered, admitWithFewRemembered);
    row.subject->UseManualTime();
    row.floor->UseManualTime();
    return true;
}();

// Not rows: the pieces of the click path, to see where its time goes.

void encodeClick(benchmark::State& state) {
    const FinderMessage click = Signing::sealed(largestClick(), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMessageCodec::encode(click));
}
BENCHMARK(encodeClick);

void decodeClick(benchmark::State& state) {
    const std::string text = Signing::sealedText(largestClick(), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMessageCodec::decode(text));
}
BENCHMARK(decodeClick);

}  // namespace
