// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string_view>

// How the programs of the system end (korvane-host, korvane-finder-sync, finder-menu-kit): the
// same three statuses, and one line "PROGRAM: MESSAGE" on the error stream when they fail.
namespace KorvaneCommandLine {

inline constexpr int kExitOK = 0;
inline constexpr int kExitRefused = 1;  // refused input, a failure, or an alert shown
inline constexpr int kExitUsage = 2;    // arguments the program does not take
// A host asked to serve, from a terminal or the desktop, while another already does.
inline constexpr int kExitAlreadyRunning = 3;

// "PROGRAM: MESSAGE", then the usage text ended by a line break, on `err`; returns kExitUsage.
int usageError(std::ostream& err, std::string_view program, std::string_view message,
               std::string_view usage);

// "PROGRAM: MESSAGE" on `err`; returns kExitRefused.
int refused(std::ostream& err, std::string_view program, std::string_view message);

// The usage text ended by a line break on `out`, as asked for; returns kExitOK.
int printHelp(std::ostream& out, std::string_view usage);

}  // namespace KorvaneCommandLine
