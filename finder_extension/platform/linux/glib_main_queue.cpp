// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/glib_main_queue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "linux/thread_handoff.h"

namespace KorvaneFinderSync {

struct GLibMainQueue::State {
    GMainContext* context = nullptr;  // holds a reference
    std::atomic<bool> closed{false};

    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    GSource* drainer = nullptr;  // the idle source that runs `jobs`, referenced, or none

    ~State() { g_main_context_unref(context); }
};

namespace {

using SharedState = std::shared_ptr<GLibMainQueue::State>;

void deleteSharedState(gpointer data) {
    delete static_cast<SharedState*>(data);
}

// Clears the drainer if it is still `source`; the caller holds the mutex.
void forgetDrainer(GLibMainQueue::State& state, GSource* source) {
    if (state.drainer == source && source != nullptr) {
        g_source_unref(state.drainer);
        state.drainer = nullptr;
    }
}

gboolean runOneJob(gpointer data) {
    KorvaneLinux::ThreadHandoff::takeOver(data);
    auto& state = **static_cast<SharedState*>(data);
    GSource* self = g_main_current_source();
    std::function<void()> job;
    {
        std::lock_guard lock(state.mutex);
        if (state.closed || state.jobs.empty()) {
            forgetDrainer(state, self);
            return G_SOURCE_REMOVE;
        }
        job = std::move(state.jobs.front());
        state.jobs.pop_front();
    }
    job();
    // A nested main loop inside the job (a modal dialog) may have drained the rest and handed
    // the queue to a new source; only the current drainer stays.
    std::lock_guard lock(state.mutex);
    if (state.drainer != self)
        return G_SOURCE_REMOVE;
    if (state.closed || state.jobs.empty()) {
        forgetDrainer(state, self);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

struct DelayedJob {
    SharedState state;
    std::function<void()> job;
};

gboolean runDelayedJob(gpointer data) {
    KorvaneLinux::ThreadHandoff::takeOver(data);
    auto& delayed = *static_cast<DelayedJob*>(data);
    if (!delayed.state->closed)
        delayed.job();
    return G_SOURCE_REMOVE;
}

void deleteDelayedJob(gpointer data) {
    delete static_cast<DelayedJob*>(data);
}

class TimeoutTask final : public CancellableTask {
  public:
    explicit TimeoutTask(GSource* source) : source_(g_source_ref(source)) {}
    ~TimeoutTask() override { g_source_unref(source_); }
    TimeoutTask(const TimeoutTask&) = delete;
    TimeoutTask& operator=(const TimeoutTask&) = delete;

    // Destroying a source that already ran or was destroyed does nothing; it is thread-safe.
    void cancel() override { g_source_destroy(source_); }

  private:
    GSource* source_;
};

}  // namespace

GLibMainQueue::GLibMainQueue(GMainContext* context) : state_(std::make_shared<State>()) {
    state_->context = g_main_context_ref(context != nullptr ? context : g_main_context_default());
}

GLibMainQueue::~GLibMainQueue() {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    state_->jobs.clear();
    if (state_->drainer != nullptr) {
        g_source_destroy(state_->drainer);
        forgetDrainer(*state_, state_->drainer);
    }
}

void GLibMainQueue::post(std::function<void()> job) {
    std::lock_guard lock(state_->mutex);
    if (state_->closed)
        return;
    state_->jobs.push_back(std::move(job));
    if (state_->drainer != nullptr)
        return;
    GSource* source = g_idle_source_new();
    // Posted jobs are ordinary work, not background work to run when nothing else is pending.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(source, TRUE);
    g_source_set_static_name(source, "korvane main queue");
    auto* held = new SharedState(state_);
    KorvaneLinux::ThreadHandoff::handOver(held);
    g_source_set_callback(source, runOneJob, held, deleteSharedState);
    state_->drainer = source;  // keeps the reference from g_idle_source_new
    g_source_attach(source, state_->context);
}

std::shared_ptr<CancellableTask> GLibMainQueue::postAfter(std::chrono::milliseconds delay,
                                                          std::function<void()> job) {
    const auto milliseconds = delay.count() < 0 ? 0 : delay.count();
    GSource* source =
        g_timeout_source_new(static_cast<guint>(std::min<long long>(milliseconds, G_MAXUINT)));
    g_source_set_static_name(source, "korvane delayed job");
    auto* delayed = new DelayedJob{state_, std::move(job)};
    KorvaneLinux::ThreadHandoff::handOver(delayed);
    g_source_set_callback(source, runDelayedJob, delayed, deleteDelayedJob);
    auto task = std::make_shared<TimeoutTask>(source);
    if (!state_->closed)
        g_source_attach(source, state_->context);
    g_source_unref(source);
    return task;
}

GMainContext* GLibMainQueue::context() const {
    return state_->context;
}

std::size_t GLibMainQueue::pendingJobCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size();
}

}  // namespace KorvaneFinderSync
