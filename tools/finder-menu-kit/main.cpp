// SPDX-License-Identifier: MIT
#include <iostream>

#include "tools/finder-menu-kit/tool_support.h"

// Passes the arguments after the program name to runTool, flushes std::cout and returns runTool's
// status as the exit code.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    FinderMenuKitTool::Args args(argv + 1, argv + argc);
    FinderMenuKitTool::Streams io{std::cin, std::cout, std::cerr};
    const int status = FinderMenuKitTool::runTool(args, io);
    std::cout.flush();
    return status;
}
