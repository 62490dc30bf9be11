// SPDX-License-Identifier: MIT
#pragma once

// The one vocabulary for what can fail on the Linux side (the platform, the host, the settings
// window):
//   Status      an action that can fail: `ok()`, or a failure with the reason in words that a
//               log line or a person can be given as they are;
//   Result<T>   an action that yields a value or fails the same way;
//   std::optional<T> means only "maybe a value", never "maybe an error".
// A function that really hands back several things at once (what it found beside what it did,
// or every problem met on the way) returns a record of its own instead, documented where it is
// declared and marked [[nodiscard]] like these two; the build makes an ignored result an error.
// The kit's boundary exceptions (the JSON writer, the configuration reader) stay as they are;
// these types carry failures across every other boundary, threads and platform calls included.

#include <string>
#include <utility>
#include <variant>

namespace KorvaneLinux {

// Why something failed.
struct Failure {
    std::string reason;

    friend bool operator==(const Failure&, const Failure&) = default;
};

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(); }
    static Status failure(std::string reason) { return Status(Failure{std::move(reason)}); }
    Status(Failure failure) : failed_(true), failure_(std::move(failure)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty when ok().
    const std::string& reason() const { return failure_.reason; }

  private:
    Status() = default;
    bool failed_ = false;
    Failure failure_;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}
    static Result failure(std::string reason) { return Result(Failure{std::move(reason)}); }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    // Only when !ok().
    const std::string& reason() const { return std::get<1>(state_).reason; }
    // The failure as a Status, to pass on.
    Status status() const { return ok() ? Status::success() : Status(std::get<1>(state_)); }

  private:
    std::variant<T, Failure> state_;
};

}  // namespace KorvaneLinux
