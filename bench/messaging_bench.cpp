// The message path of the largest click the extension sends: 1000 selected paths of 100 bytes.
// Sealing should cost a small multiple of the bare HMAC over the same payload text.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/floor_ratio.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

namespace {

using namespace FinderMenuKit;

const std::string kKey(32, '\x5a');

std::string pathOf100Bytes(int index) {
    std::string path = "/Users/someone/Documents/Projects/报告/" + std::to_string(index) + "/";
    path.resize(100, 'f');
    return path;
}

FinderMessage largestClick() {
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::openWithApp;
    payload.itemID = UUID::parse("C0FFEE00-1234-4ABC-8DEF-0123456789AB");
    for (int i = 0; i < 1000; ++i)
        payload.selectedPaths.push_back(pathOf100Bytes(i));
    payload.targetPath = "/Users/someone/Documents/Projects";
    return FinderMessage(FinderMessage::Kind::click, payload, 1717171717171,
                         "6F9619FF-8B86-4011-B42D-00CF4FC964FF");
}

// The floor.
void hmacOfPayloadText(benchmark::State& state) {
    const std::string text = FinderMessageCodec::encodeValue(*largestClick().payload);
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMessageSigning::hmacSHA256(kKey, text));
}
BENCHMARK(hmacOfPayloadText);

void encodeClick(benchmark::State& state) {
    const FinderMessage click = FinderMessageSigning::sealed(largestClick(), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMessageCodec::encode(click));
}
BENCHMARK(encodeClick);

void sealClick(benchmark::State& state) {
    const FinderMessage click = largestClick();
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMessageSigning::sealed(click, kKey));
}
BENCHMARK(sealClick);

void decodeClick(benchmark::State& state) {
    const std::string text =
        FinderMessageCodec::encode(FinderMessageSigning::sealed(largestClick(), kKey));
    for (auto _ : state)
        benchmark::DoNotOptimize(FinderMessageCodec::decode(text));
}
BENCHMARK(decodeClick);

void decodeAndValidateAck(benchmark::State& state) {
    const std::int64_t now = 1717171717171;
    const std::string text = FinderMessageCodec::encode(
        FinderMessageSigning::sealed(FinderMessage(FinderMessage::Kind::ack, std::nullopt, now,
                                                   "6F9619FF-8B86-4011-B42D-00CF4FC964FF"),
                                     kKey));
    for (auto _ : state) {
        const auto ack = FinderMessageCodec::decode(text);
        benchmark::DoNotOptimize(
            FinderMessageSigning::validate(*ack, kKey, now, FinderMessageSigning::windowMs));
    }
}
BENCHMARK(decodeAndValidateAck);

}  // namespace

KV_BENCHMARK_MAIN_WITH_FLOOR();
