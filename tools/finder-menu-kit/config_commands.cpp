#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {

int runConfig(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

int runPresets(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

int runPlan(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

}  // namespace FinderMenuKitTool
