#include "host/src/open_with.h"

#include <sys/stat.h>

namespace KorvaneHost {
namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::vector<std::string> LaunchPlan::argv() const {
    std::vector<std::string> result;
    result.reserve(arguments.size() + 1);
    result.push_back(program);
    result.insert(result.end(), arguments.begin(), arguments.end());
    return result;
}

LaunchPlan planLaunch(const FinderMenuKit::ExternalApp& app,
                      const FinderMenuKit::FinderClickPayload& payload,
                      const FinderMenuKit::FinderPlaceholder::DirectoryTest& isDirectory) {
    FinderMenuKit::FinderPlaceholder::Input input{payload.selectedPaths, payload.targetPath,
                                                  app.passesDirectory, isDirectory};
    LaunchPlan plan;
    plan.viaDesktopEntry = endsWith(app.path, ".desktop");
    plan.program = app.path;
    plan.arguments = FinderMenuKit::FinderPlaceholder::expand(app.arguments, input);
    plan.environment = app.environment;
    return plan;
}

std::optional<bool> isDirectoryOnDisk(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return S_ISDIR(info.st_mode);
}

std::optional<std::string> launch(const LaunchPlan& plan, Desktop& desktop) {
    if (plan.program.empty()) {
        return std::string("the application has no path");
    }
    if (plan.viaDesktopEntry) {
        return desktop.launchDesktopEntry(plan.program, plan.arguments, plan.environment);
    }
    return desktop.spawn(plan.argv(), plan.environment);
}

}  // namespace KorvaneHost
