#include "menu_kit/messaging/finder_menu_contract.h"

namespace FinderMenuKit::FinderMenuContract {
namespace {

std::string appendingDirectory(std::string_view base, std::string_view relative) {
    std::string path(base);
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    path.append(relative);
    path.push_back('/');
    return path;
}

}  // namespace

std::string hostSharedDirectory(std::string_view home) {
    return appendingDirectory(appendingDirectory(home, containerDataPath), sharedDirectoryPath);
}

std::string extensionSharedDirectory(std::string_view home) {
    return appendingDirectory(home, sharedDirectoryPath);
}

}  // namespace FinderMenuKit::FinderMenuContract
