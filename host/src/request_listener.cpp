#include "host/src/request_listener.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>

#include "host/src/seal_precheck.h"
#include "linux/glib_handles.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {

using Lane = RequestInbox::Lane;

namespace {

// How many unproven requests the main thread decodes in full. The extension's own messages all
// pass the precheck, so these are forgeries but for a message written in another layout; a flood
// of them is turned away unread instead of keeping the main thread busy decoding.
class UnprovenAllowance {
  public:
    static constexpr double perSecond = 256;
    static constexpr double burst = 64;

    bool take() {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double> elapsed = now - last_;
        last_ = now;
        left_ = std::min(burst, left_ + elapsed.count() * perSecond);
        if (left_ < 1) {
            return false;
        }
        left_ -= 1;
        return true;
    }

  private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    double left_ = burst;
};

}  // namespace

// Shared by the listener, the reader and the main thread's pending take, whichever goes last.
struct RequestListener::State {
    std::string key;
    Deliver deliver;
    std::shared_ptr<RefusalSummary> refusals;
    KorvaneLinux::GLibHandles::MainContext mainContext;
    RequestInbox inbox{sealedLimits, unprovenLimits};
    std::atomic<bool> stopped{false};
    UnprovenAllowance unproven;  // the reader's own
};

namespace {

using State = RequestListener::State;

// Enough requests per turn of the main loop to keep up, few enough to let its other sources in.
constexpr int kTakesPerTurn = 32;

void releaseState(gpointer held) {
    delete static_cast<std::shared_ptr<State>*>(held);
}

gboolean takeSome(gpointer held) {
    State& state = **static_cast<std::shared_ptr<State>*>(held);
    for (int taken = 0; taken < kTakesPerTurn; ++taken) {
        if (state.stopped.load()) {
            return G_SOURCE_REMOVE;
        }
        auto text = state.inbox.take();
        if (!text) {
            return G_SOURCE_REMOVE;
        }
        state.deliver(*text);
    }
    return G_SOURCE_CONTINUE;
}

void wakeTaker(const std::shared_ptr<State>& state) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, takeSome, new std::shared_ptr<State>(state), releaseState);
    g_source_attach(source, state->mainContext.get());
    g_source_unref(source);
}

// On the reader's thread.
void sortIn(const std::shared_ptr<State>& state, std::optional<std::string_view> text) {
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
    if (lane == Lane::unproven && !state->unproven.take()) {
        state->refusals->note(Refusal::unchecked);
        return;
    }
    const auto pushed = state->inbox.push(lane, *text);
    if (!pushed.queued) {
        state->refusals->note(Refusal::unchecked);
    } else if (pushed.wakeTaker) {
        wakeTaker(state);
    }
}

}  // namespace

std::unique_ptr<RequestListener> RequestListener::start(const std::string& busAddress,
                                                        GMainContext* mainContext, std::string key,
                                                        Deliver deliver,
                                                        std::shared_ptr<RefusalSummary> refusals,
                                                        std::string& problem) {
    auto state = std::make_shared<State>();
    state->key = std::move(key);
    state->deliver = std::move(deliver);
    state->refusals = std::move(refusals);
    state->mainContext.reset(
        g_main_context_ref(mainContext != nullptr ? mainContext : g_main_context_default()));
    std::unique_ptr<RequestListener> listener(new RequestListener(state));
    listener->reader_ = KorvaneLinux::BroadcastReader::start(
        busAddress, FinderMenuKit::FinderMenuContract::requestNotificationName,
        [state](std::optional<std::string_view> text) { sortIn(state, text); }, problem);
    if (!listener->reader_) {
        return nullptr;
    }
    return listener;
}

RequestListener::RequestListener(std::shared_ptr<State> state) : state_(std::move(state)) {}

RequestListener::~RequestListener() {
    reader_.reset();
    state_->stopped.store(true);
}

RequestInbox::Load RequestListener::peak(Lane lane) const {
    return state_->inbox.peak(lane);
}

}  // namespace KorvaneHost
