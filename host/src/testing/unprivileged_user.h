// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace KorvaneHost::Testing {

// The user and group a test that removes things becomes when it runs as the superuser: nobody.
inline constexpr unsigned kUnprivilegedID = 65534;

// Runs `body` with the rights of an ordinary user, so that what a test removes is bounded by
// those rights as well as by the code under test, and a refusal the code fails to make cannot
// reach the machine's own files. As the superuser the body runs in a child process as nobody,
// with `tree` (the test's temporary folder, and everything in it) handed to nobody first, so that
// nobody could remove everything there: only the code stands in the way. As any other user the
// body just runs. The body's assertions count as the test's. False when the superuser cannot
// become nobody here: the test should then skip.
bool asUnprivilegedUser(const std::string& tree, const std::function<void()>& body);

// For a body already running in a process of its own (a mount namespace): hands `tree` to nobody
// and becomes nobody for good when running as the superuser. False when that is impossible.
bool becomeUnprivilegedUser(const std::string& tree);

}  // namespace KorvaneHost::Testing
