// SPDX-License-Identifier: MIT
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
    plan.workingDirectory = FinderMenuKit::FinderPlaceholder::directoryValue(input).value_or("");
    return plan;
}

std::optional<bool> isDirectoryOnDisk(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return S_ISDIR(info.st_mode);
}

void launch(const LaunchPlan& plan, Desktop& desktop, Desktop::LaunchSettled settled) {
    if (plan.program.empty()) {
        settled(KorvaneLinux::Status::failure("the application has no path"));
    } else if (plan.viaDesktopEntry) {
        desktop.launchDesktopEntry(plan.program, plan.arguments, plan.environment,
                                   plan.workingDirectory, std::move(settled));
    } else {
        desktop.spawn(plan.argv(), plan.environment, plan.workingDirectory, std::move(settled));
    }
}

}  // namespace KorvaneHost
