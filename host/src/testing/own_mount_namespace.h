// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>

namespace KorvaneHost::Testing {

// Runs `body` in a child process with a mount namespace of its own, where it may mount what it
// likes without touching the machine's mounts (as the superuser, or as an ordinary user inside a
// user namespace of its own). Gives the body's result, or nothing when this machine allows no
// such namespace. The body runs in another process: it reports through its result, not through
// test assertions; one that cannot make its mounts there gives `cannotMount`, which counts as no
// namespace.
inline constexpr int cannotMount = 125;
std::optional<int> inOwnMountNamespace(const std::function<int()>& body);

}  // namespace KorvaneHost::Testing
