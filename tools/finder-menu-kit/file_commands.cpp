#include "tools/finder-menu-kit/tool_support.h"

namespace FinderMenuKitTool {

int runTemplate(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

int runExpand(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

int runNewName(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

int runProtect(const Args&, Streams& io) {
    return refused(io, "not available yet");
}

}  // namespace FinderMenuKitTool
