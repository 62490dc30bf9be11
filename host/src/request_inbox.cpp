// SPDX-License-Identifier: MIT
#include "host/src/request_inbox.h"

#include <algorithm>

namespace KorvaneHost {

RequestInbox::RequestInbox(Limits sealedLimits, Limits unprovenLimits)
    : state_(State{
          {sealedLimits, {}, {}, {}}, {unprovenLimits, {}, {}, {}}, false, false, false, 0, {}}) {}

namespace {

template <class Queue>
bool fits(const Queue& queue, std::size_t size) {
    return queue.texts.empty() ||
           (queue.load.count < queue.limits.count && queue.load.bytes + size <= queue.limits.bytes);
}

}  // namespace

RequestInbox::Pushed RequestInbox::toPusher(State& state) {
    ++state.precedence.sealedTaken;
    Pushed pushed;
    pushed.pusherHandles = true;
    return pushed;
}

RequestInbox::Request RequestInbox::takeFrom(State& state, bool sealed) {
    Queue& queue = sealed ? state.sealed : state.unproven;
    Waiting waiting = std::move(queue.texts.front());
    queue.texts.pop_front();
    Request request{std::move(waiting.text), std::move(waiting.parentWindow)};
    if (sealed) {
        Precedence& precedence = state.precedence;
        ++precedence.sealedTaken;
        precedence.mostUnprovenAheadOfSealed = std::max(
            precedence.mostUnprovenAheadOfSealed, state.unprovenTaken - waiting.unprovenBefore);
    } else {
        ++state.unprovenTaken;
    }
    state.lastTakenUnproven = !sealed;
    --queue.load.count;
    queue.load.bytes -= request.text.size();
    return request;
}

RequestInbox::Pushed RequestInbox::push(Lane lane, std::string_view text,
                                        std::optional<KorvaneLinux::ParentWindow> parentWindow) {
    const auto queueOf = [lane](auto& state) -> auto& {
        return lane == Lane::sealed ? state.sealed : state.unproven;
    };
    // A flood meets a full lane: it is turned away before its text is copied, and the copy of
    // one that is taken is made outside the lock.
    const bool isSealed = lane == Lane::sealed;
    enum class Fate { pusher, queue, full };
    const Fate fate = state_.read([&](const State& state) {
        if (isSealed && state.sealedToPusher) {
            return Fate::pusher;
        }
        return fits(queueOf(state), text.size()) ? Fate::queue : Fate::full;
    });
    if (fate == Fate::full) {
        return Pushed{};
    }
    if (fate == Fate::pusher) {
        // The lane is handed over for good, so what was read still holds.
        return state_.update([](State& state) { return toPusher(state); });
    }
    std::string copy(text);
    return state_.update([&](State& state) {
        // Handed over since the look above: queued now, it would come after texts the pusher
        // handles later.
        if (isSealed && state.sealedToPusher) {
            return toPusher(state);
        }
        Queue& queue = queueOf(state);
        if (!fits(queue, copy.size())) {
            return Pushed{};
        }
        queue.load.bytes += copy.size();
        ++queue.load.count;
        // An unproven text taken last, while the inbox is still being taken from, may be in the
        // taker's hands as this one comes, and so decoded ahead of it.
        const bool inHand = state.taking && state.lastTakenUnproven;
        queue.texts.push_back(
            {std::move(copy), std::move(parentWindow), state.unprovenTaken - (inHand ? 1 : 0)});
        queue.peak.count = std::max(queue.peak.count, queue.load.count);
        queue.peak.bytes = std::max(queue.peak.bytes, queue.load.bytes);
        const bool wake = !state.taking;
        state.taking = true;
        return Pushed{true, wake, false};
    });
}

std::optional<RequestInbox::Request> RequestInbox::take() {
    return state_.update([](State& state) -> std::optional<Request> {
        const bool sealed = !state.sealed.texts.empty();
        if (!sealed && state.unproven.texts.empty()) {
            state.taking = false;
            state.lastTakenUnproven = false;
            return std::nullopt;
        }
        return takeFrom(state, sealed);
    });
}

std::optional<RequestInbox::Request> RequestInbox::handOverSealed() {
    return state_.update([](State& state) -> std::optional<Request> {
        if (state.sealed.texts.empty()) {
            state.sealedToPusher = true;
            return std::nullopt;
        }
        return takeFrom(state, true);
    });
}

RequestInbox::Load RequestInbox::peak(Lane lane) const {
    return state_.read([lane](const State& state) {
        return (lane == Lane::sealed ? state.sealed : state.unproven).peak;
    });
}

RequestInbox::Precedence RequestInbox::precedence() const {
    return state_.read([](const State& state) { return state.precedence; });
}

}  // namespace KorvaneHost
