// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <utility>

namespace FinderMenuKit {

// A value shared between threads. Readers copy it (or the part they need) out under the lock
// and work on the copy; writers replace it whole. The lock is never held across a call into the
// platform, so two cells can never be held at once by accident.
template <class T>
class Guarded {
  public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}

    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

    // Copies a part out: `part` gets the value under the lock and must not call out of the cell.
    template <class F>
    auto read(F&& part) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(part)(static_cast<const T&>(value_));
    }

    // A small in-place change, for values too large to copy for an insert (a cache).
    template <class F>
    auto update(F&& change) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(change)(value_);
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace FinderMenuKit
