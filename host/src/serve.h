// SPDX-License-Identifier: MIT
#pragma once

namespace KorvaneHost {

// `korvane-host serve`: makes sure of the shared files, listens for requests, claims the host's
// bus name, announces itself and carries out clicks until it is told to stop (SIGTERM, SIGINT) or
// loses the bus; the shared files are put back whenever they go while it runs.
// Exit status 0 when it ran, or when another instance already runs and this one was launched
// quietly; kExitAlreadyRunning when another runs and someone asked for this one; 1 when it could
// not start.
int runServe();

}  // namespace KorvaneHost
