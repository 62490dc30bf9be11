// SPDX-License-Identifier: MIT
// Launched programs that write what they like to their error output, through the host's own
// launch code: each ends as it would in a terminal, the host keeps and passes on a bounded
// part of what they wrote, and the user hears only of a program that failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/src/error_output_tail.h"
#include "host/src/gio_desktop.h"
#include "host/src/launch_watch.h"
#include "host/src/testing/file_facts.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::Testing::readText;
using FinderMenuKit::Testing::TemporaryDirectory;

// The test's own error output sent to a file while it lives, to see what the host passes on.
class CapturedErrorOutput {
  public:
    explicit CapturedErrorOutput(const std::string& path)
        : saved_(::dup(STDERR_FILENO)), path_(path) {
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~CapturedErrorOutput() { restore(); }
    CapturedErrorOutput(const CapturedErrorOutput&) = delete;
    CapturedErrorOutput& operator=(const CapturedErrorOutput&) = delete;

    std::string text() {
        restore();
        return readText(path_);
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    int saved_;
    std::string path_;
};

struct Program {
    std::string name;
    // Run by sh; "$0" is the program's own path. Programs that wait for "$0.release" are let go
    // once their launch has settled.
    std::string script;
    int status;                         // as in a terminal
    std::uint64_t written;              // to its error output
    std::optional<std::string> reason;  // why it did not start; none when it started
};

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;
const std::string kCut = "…";

TEST(LaunchedProgramsTest, EachEndsAsInATerminalWhileTheHostKeepsLittleAndTellsTheTruth) {
    // NULs, a byte that is no UTF-8, a tab, a colour escape and a right-to-left override.
    const std::string unsafeLines =
        "earlier line\\nbad\\000 \\377byte\\t\\033[31mred "
        "\\342\\200\\256txt\\n\\000";
    const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
    const std::string waitForRelease = "while [ ! -e \"$0.release\" ]; do sleep 0.02; done";
    const std::vector<Program> programs = {
        {"burst", "head -c 1048576 /dev/zero >&2", 0, kMiB, std::nullopt},
        {"burst-then-fail", "head -c 1048576 /dev/zero >&2 && exit 1", 1, kMiB,
         "it ended at once: Child process exited with code 1"},
        {"gibibyte", "head -c 1073741824 /dev/zero >&2", 0, kGiB, std::nullopt},
        {"long-line", "head -c 100000000 /dev/zero | tr '\\0' x >&2", 0, 100000000, std::nullopt},
        {"long-line-then-fail", "head -c 100000000 /dev/zero | tr '\\0' x >&2 && exit 2", 2,
         100000000,
         "it ended at once: " + kCut + std::string(ErrorOutputTail::kShownBytes, 'x') +
             " (Child process exited with code 2)"},
        {"unsafe-bytes", "printf '" + unsafeLines + "' >&2; exit 1", 1, 41,
         "it ended at once: bad " + replacement +
             "byte \\x1b[31mred \\u202etxt (Child process "
             "exited with code 1)"},
        {"fails-silently", "exit 3", 3, 0, "it ended at once: Child process exited with code 3"},
        {"ends-well-saying-why", "echo 'terminal: No absolute path found for shell: /tmp' >&2", 0,
         49, std::nullopt},
        {"child-keeps-output",
         "(" + waitForRelease + "; echo child >&2; echo 0 > \"$0.child\") & echo parent >&2", 0, 13,
         std::nullopt},
        {"fails-late", "echo 'a warning' >&2; " + waitForRelease + "; exit 4", 4, 10, std::nullopt},
    };

    TemporaryDirectory temp;
    CapturedErrorOutput hostErrorOutput(temp / "host error output");
    const std::size_t watchedBefore = watchedLaunchCount();
    GioDesktop desktop(nullptr);
    std::vector<std::optional<KorvaneLinux::Status>> outcomes(programs.size());
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        paths.push_back(temp.write(programs[i].name, "#!/bin/sh\n(" + programs[i].script +
                                                         "); s=$?; echo $s > \"$0.status\"; "
                                                         "exit $s\n"));
        ::chmod(paths[i].c_str(), 0755);
        desktop.spawn({paths[i]}, {}, temp.path(), [&outcomes, i](KorvaneLinux::Status status) {
            outcomes[i] = std::move(status);
        });
    }
    auto allSettled = [&] {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (outcomes[i] && !Testing::exists(paths[i] + ".release")) {
                temp.write(programs[i].name + ".release", "");
            }
        }
        return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o.has_value(); });
    };
    while (!allSettled() || watchedLaunchCount() != watchedBefore) {
        g_main_context_iteration(nullptr, TRUE);
    }
    const std::string passedOn = hostErrorOutput.text();

    std::uint64_t forwardedAtMost = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Program& program = programs[i];
        SCOPED_TRACE(program.name);
        EXPECT_EQ(readText(paths[i] + ".status"), std::to_string(program.status) + "\n");
        if (program.reason) {
            ASSERT_FALSE(outcomes[i]->ok());
            EXPECT_EQ(outcomes[i]->reason(), *program.reason);
        } else {
            EXPECT_TRUE(outcomes[i]->ok()) << outcomes[i]->reason();
        }
        const std::string leftOut = "korvane-host: left out " +
                                    std::to_string(program.written - kForwardedErrorBytes) +
                                    " bytes of the error output of " + paths[i] + "\n";
        const bool overflows = program.written > kForwardedErrorBytes;
        EXPECT_EQ(passedOn.find(leftOut) != std::string::npos, overflows);
        forwardedAtMost += std::min<std::uint64_t>(program.written, kForwardedErrorBytes) +
                           (overflows ? 2 * leftOut.size() + 100 : 0);
    }
    // What a child holds open is read to its end, after its parent's launch settled.
    EXPECT_EQ(readText(temp / "child-keeps-output.child"), "0\n");
    EXPECT_LT(passedOn.find("parent\n"), passedOn.find("child\n"));
    EXPECT_NE(passedOn.find("child\n"), std::string::npos);
    EXPECT_LE(passedOn.size(), forwardedAtMost);
}

// The line a notice shows, cut where it must be and made safe to show.
TEST(LaunchedProgramsTest, TheLastLineIsBoundedAndSafeWhateverWasWritten) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    std::string longEuros;
    for (int i = 0; i < 1000; ++i) {
        longEuros += euro;
    }
    struct Case {
        std::vector<std::string> writes;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{std::string(5000, '\0')}, ""},
        {{"why it failed\n", "\n\n  \r\n"}, "why it failed"},
        {{"first\nsec", "ond\n"}, "second"},
        // Cut inside a character: the line starts with the next whole one.
        {{longEuros},
         kCut +
             [&] {
                 std::string end;
                 for (std::size_t i = 0; i < ErrorOutputTail::kShownBytes / 3; ++i)
                     end += euro;
                 return end;
             }()},
        {{"\x1b]0;title\x07 \xC2\x85 next"}, "\\x1b]0;title\\x07 \\x85 next"},
    };
    for (const Case& c : cases) {
        ErrorOutputTail tail;
        for (const std::string& written : c.writes) {
            tail.add(written);
        }
        EXPECT_EQ(tail.lastLine(), c.shown);
        EXPECT_LE(tail.keptBytes(), ErrorOutputTail::kKeptBytes);
    }
    ErrorOutputTail flooded;
    for (int i = 0; i < 1000; ++i) {
        flooded.add(std::string(999, 'y'));
    }
    EXPECT_EQ(flooded.keptBytes(), ErrorOutputTail::kKeptBytes);
}

}  // namespace
}  // namespace KorvaneHost
