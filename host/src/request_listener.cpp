// SPDX-License-Identifier: MIT
#include "host/src/request_listener.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

#include "host/src/seal_precheck.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {

using Lane = RequestInbox::Lane;

namespace {

// How many unproven requests the main thread decodes in full, and how many of their bytes. The
// extension's own messages all pass the precheck, so these are forgeries but for a message
// written in another layout; a flood of them is turned away unread instead of keeping the main
// thread busy decoding. Decoding costs by the byte, so a few forgeries of megabytes are held to
// the same share of the main thread as many small ones.
class UnprovenAllowance {
  public:
    static constexpr double perSecond = 256;
    static constexpr double burst = 64;
    static constexpr double bytesPerSecond = 8 * 1024 * 1024;
    static constexpr double burstBytes = 8 * 1024 * 1024;

    bool take(std::size_t bytes) {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double> elapsed = now - last_;
        last_ = now;
        left_ = std::min(burst, left_ + elapsed.count() * perSecond);
        leftBytes_ = std::min(burstBytes, leftBytes_ + elapsed.count() * bytesPerSecond);
        if (left_ < 1 || leftBytes_ <= 0) {
            return false;
        }
        left_ -= 1;
        // Below zero for a text longer than what is left: such a text still passes when there
        // is any, and the next waits until the debt is paid.
        leftBytes_ -= static_cast<double>(bytes);
        return true;
    }

  private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double left_ = burst;
    double leftBytes_ = burstBytes;
};

}  // namespace

// Made on the main thread before the reader starts, and gone only after it has stopped.
struct RequestListener::State {
    std::string key;
    Answer answer;
    Deliver deliver;
    std::shared_ptr<RefusalSummary> refusals;
    RequestInbox inbox{sealedLimits, unprovenLimits};
    UnprovenAllowance unproven;  // the reader's own
    // Attached for the listener's life and made ready by the reader when it has something. The
    // reader hands over nothing through it: what it carries goes through the inbox's lock.
    GSource* taker = nullptr;
};

namespace {

using State = RequestListener::State;

// Enough requests per turn of the main loop to keep up, few enough to let its other sources in.
constexpr int kTakesPerTurn = 32;

gboolean takeSome(gpointer held) {
    State& state = *static_cast<State*>(held);
    // Not ready again until the reader says so, which it may do while this runs.
    g_source_set_ready_time(state.taker, -1);
    for (int taken = 0; taken < kTakesPerTurn; ++taken) {
        auto text = state.inbox.take();
        if (!text) {
            return G_SOURCE_CONTINUE;
        }
        state.deliver(text->text, text->parentWindow);
    }
    g_source_set_ready_time(state.taker, 0);
    return G_SOURCE_CONTINUE;
}

GSource* newTaker(State& state, GMainContext* context) {
    static GSourceFuncs funcs = {nullptr,
                                 nullptr,
                                 [](GSource*, GSourceFunc callback, gpointer data) {
                                     return callback(data); },
                                 nullptr,
                                 nullptr,
                                 nullptr};
    GSource* source = g_source_new(&funcs, sizeof(GSource));
    g_source_set_callback(source, takeSome, &state, nullptr);
    g_source_set_ready_time(source, -1);
    g_source_attach(source, context != nullptr ? context : g_main_context_default());
    return source;
}

void wakeTaker(const State& state) {
    g_source_set_ready_time(state.taker, 0);
}

// On the reader's thread.
void sortIn(const std::shared_ptr<State>& state, std::optional<std::string_view> text,
            std::string_view parentWindow, KorvaneLinux::BroadcastReader::Answerer& answerer) {
    if (!text) {
        state->refusals->note(Refusal::noText);
        return;
    }
    if (text->size() > RequestListener::maxRequestBytes) {
        state->refusals->note(Refusal::tooLarge);
        return;
    }
    const Lane lane = SealPrecheck::check(*text, state->key) == SealPrecheck::Verdict::sealed
                          ? Lane::sealed
                          : Lane::unproven;
    if (lane == Lane::unproven && !state->unproven.take(text->size())) {
        state->refusals->note(Refusal::unchecked);
        return;
    }
    // Whoever posted it named the window: anything but the strict form is as if it named none.
    auto window = KorvaneLinux::ParentWindow::parse(parentWindow);
    const auto pushed = state->inbox.push(lane, *text, window);
    if (pushed.pusherHandles) {
        state->answer(*text, window, answerer);
    } else if (!pushed.queued) {
        state->refusals->note(Refusal::unchecked);
    } else if (pushed.wakeTaker) {
        wakeTaker(*state);
    }
}

}  // namespace

KorvaneLinux::Result<std::unique_ptr<RequestListener>> RequestListener::start(
    const std::string& busAddress, GMainContext* mainContext, std::string key, Answer answer,
    Deliver deliver, std::shared_ptr<RefusalSummary> refusals) {
    auto state = std::make_shared<State>();
    state->key = std::move(key);
    state->answer = std::move(answer);
    state->deliver = std::move(deliver);
    state->refusals = std::move(refusals);
    state->taker = newTaker(*state, mainContext);
    std::unique_ptr<RequestListener> listener(new RequestListener(state));
    auto reader = KorvaneLinux::BroadcastReader::start(
        busAddress, FinderMenuKit::FinderMenuContract::requestNotificationName,
        [state](std::optional<std::string_view> text, std::string_view parentWindow,
                KorvaneLinux::BroadcastReader::Answerer& answerer) {
            sortIn(state, text, parentWindow, answerer);
        },
        KorvaneLinux::BroadcastReader::Answers::onConnectionOfTheirOwn);
    if (!reader) {
        return KorvaneLinux::Failure{reader.reason()};
    }
    listener->reader_ = std::move(reader).value();
    return listener;
}

RequestListener::RequestListener(std::shared_ptr<State> state) : state_(std::move(state)) {}

RequestListener::~RequestListener() {
    reader_.reset();
    g_source_destroy(state_->taker);
    g_source_unref(state_->taker);
}

void RequestListener::answerOnReader() {
    while (auto request = state_->inbox.handOverSealed()) {
        state_->deliver(request->text, request->parentWindow);
    }
}

RequestInbox::Load RequestListener::peak(Lane lane) const {
    return state_->inbox.peak(lane);
}

RequestInbox::Precedence RequestListener::precedence() const {
    return state_->inbox.precedence();
}

}  // namespace KorvaneHost
