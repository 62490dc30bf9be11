// SPDX-License-Identifier: MIT
#pragma once

// GLib hands data from one thread to another (a source attached on one thread, dispatched on
// the main one) through locks that ThreadSanitizer cannot see, since GLib is not built with it,
// and it would report the handoff as a race. These two calls tell it of the handoff; in other
// builds they are nothing.
#if defined(__SANITIZE_THREAD__)
#define KV_THREAD_HANDOFF_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KV_THREAD_HANDOFF_CHECKED 1
#endif
#endif

#ifdef KV_THREAD_HANDOFF_CHECKED
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace KorvaneLinux::ThreadHandoff {

// On the handing thread, once the data at `address` is written and before GLib takes it.
inline void handOver([[maybe_unused]] void* address) {
#ifdef KV_THREAD_HANDOFF_CHECKED
    __tsan_release(address);
#endif
}

// On the receiving thread, before the data at `address` is read.
inline void takeOver([[maybe_unused]] void* address) {
#ifdef KV_THREAD_HANDOFF_CHECKED
    __tsan_acquire(address);
#endif
}

}  // namespace KorvaneLinux::ThreadHandoff
