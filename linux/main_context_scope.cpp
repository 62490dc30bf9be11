// SPDX-License-Identifier: MIT
#include "linux/main_context_scope.h"

#include <utility>

namespace KorvaneLinux {
namespace {

// Runs a piece of work with a given main context as the thread default, at once if this thread can
// own the context, otherwise as a one-time callback queued on it. This struct carries the work to
// the owning thread.
struct Registration {
    GMainContext* context;
    std::function<void()> work;
};

// GIO takes the thread's default context, not the one that happens to be dispatching.
void runAsDefault(GMainContext* context, const std::function<void()>& work) {
    g_main_context_push_thread_default(context);
    work();
    g_main_context_pop_thread_default(context);
}

gboolean runRegistration(gpointer data) {
    const auto& registration = *static_cast<Registration*>(data);
    runAsDefault(registration.context, registration.work);
    return G_SOURCE_REMOVE;
}

void deleteRegistration(gpointer data) {
    delete static_cast<Registration*>(data);
}

}  // namespace

void registerInMainContext(GMainContext* context, std::function<void()> registration) {
    if (context == nullptr)
        context = g_main_context_default();
    // Acquiring also succeeds when this thread already owns the context, so a call from inside its
    // own loop runs directly; each success needs one release.
    if (g_main_context_acquire(context)) {
        runAsDefault(context, registration);
        g_main_context_release(context);
        return;
    }
    // GLib calls deleteRegistration when it is done with the callback, which frees the heap copy.
    g_main_context_invoke_full(context, G_PRIORITY_HIGH, runRegistration,
                               new Registration{context, std::move(registration)},
                               deleteRegistration);
}

}  // namespace KorvaneLinux
