// The message path: the largest click the extension sends (1000 selected paths of 100 bytes),
// the ack it waits for, and the host's replay guard, each beside what it cannot beat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

std::vector<std::string> freshIds(int count, int from) {
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", from + i);
        ids.emplace_back(text);
    }
    return ids;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void admitWithManyRemembered(benchmark::State& state) {
    constexpr int kHeld = 20'000;
    constexpr std::int64_t kStep = 2 * kWindow / kHeld;
    const std::vector<std::string> ids = freshIds(4 * kHeld, 0);
    FinderReplayGuard guard;
    std::int64_t now = 0;
    std::size_t next = 0;
    for (int i = 0; i < kHeld; ++i, now += kStep)
        guard.admit(ids[next++ % ids.size()], now, kWindow);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) {
            now += kStep;
            benchmark::DoNotOptimize(guard.admit(ids[next++ % ids.size()], now, kWindow));
        }
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["held"] = static_cast<double>(guard.size());
}

void admitWithFewRemembered(benchmark::State& state) {
    const std::vector<std::string> held = freshIds(10, 1'000'000);
    const std::vector<std::string> ids = freshIds(kBatch, 0);
    FinderReplayGuard start;
    for (const auto& id : held)
        start.admit(id, 0, kWindow);
    FinderReplayGuard guard = start;
    std::int64_t now = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(guard.admit(ids[static_cast<std::size_t>(i)], ++now, kWindow));
        state.SetIterationTime(secondsSince(begin));
        guard = start;
    }
    state.counters["held"] = static_cast<double>(start.size());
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
