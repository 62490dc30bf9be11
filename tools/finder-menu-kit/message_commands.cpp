#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {

int runMessage(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

int runKeygen(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

}  // namespace FinderMenuKitTool
