// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KorvaneHost {

// The end of what a launched program wrote to its error output, kept to tell the user why it
// gave up. Whatever the program writes, the tail holds at most kKeptBytes, and the line it gives
// is valid UTF-8 without NULs, with control and formatting characters written out as escapes, so
// that a program can neither flood the notice nor make it show something it did not say.
class ErrorOutputTail {
  public:
    static constexpr std::size_t kKeptBytes = 1024;
    // A line longer than this is shown by its end, after "…".
    static constexpr std::size_t kShownBytes = 240;

    void add(std::string_view written);
    std::size_t keptBytes() const { return kept_.size(); }

    // The last line that is not blank, ready to be shown; empty when nothing was written.
    std::string lastLine() const;

  private:
    std::string kept_;
    bool cut_ = false;  // earlier text was let go
};

// `text` as it may be shown: NULs dropped, invalid UTF-8 replaced by U+FFFD, a tab as a space,
// other control characters and invisible formatting characters (a right-to-left override,
// say) as \xNN or \uNNNN.
std::string shownText(std::string_view text);

}  // namespace KorvaneHost
