// SPDX-License-Identifier: MIT
#pragma once

#include <sstream>
#include <string>

#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool::Testing {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool in-process on `args` with `input` as standard input.
inline ToolRun run(const Args& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Streams io{in, out, err};
    const int status = runTool(args, io);
    return {status, out.str(), err.str()};
}

}  // namespace FinderMenuKitTool::Testing
