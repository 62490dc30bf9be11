// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <functional>

namespace KorvaneLinux {

// Runs `registration` with `context` as the calling thread's default context, so that the
// callbacks GIO registers there are dispatched on the main thread. When another thread owns the
// context right now (it is iterating it), the registration is handed to that thread instead and
// takes effect on its next iteration.
void registerInMainContext(GMainContext* context, std::function<void()> registration);

}  // namespace KorvaneLinux
