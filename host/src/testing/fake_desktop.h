#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/src/desktop.h"

namespace KorvaneHost::Testing {

// Records what the actions ask of the desktop and answers as told.
class FakeDesktop : public Desktop {
  public:
    struct Launch {
        bool viaDesktopEntry = false;
        std::vector<std::string> argv;  // program first; for an entry, the entry then its files
        Environment environment;
    };

    std::vector<Launch> launches;
    std::vector<std::string> shownFolders;
    std::vector<std::string> questions;
    std::vector<std::string> told;
    std::vector<std::string> logged;
    int showHiddenCalls = 0;

    Answer answer = Answer::cannotAsk;
    bool canShowFolders = true;
    bool hasHiddenSetting = true;
    std::optional<std::string> launchFailure;
    // Runs while the question is open, as the user takes their time to answer.
    std::function<void()> whileAsking;

    std::optional<std::string> spawn(const std::vector<std::string>& argv,
                                     const Environment& extra) override {
        launches.push_back({false, argv, extra});
        return launchFailure;
    }
    std::optional<std::string> launchDesktopEntry(const std::string& entryPath,
                                                  const std::vector<std::string>& files,
                                                  const Environment& extra) override {
        Launch launch{true, {entryPath}, extra};
        launch.argv.insert(launch.argv.end(), files.begin(), files.end());
        launches.push_back(launch);
        return launchFailure;
    }
    bool showFolder(const std::string& path) override {
        shownFolders.push_back(path);
        return canShowFolders;
    }
    bool showHiddenFiles() override {
        ++showHiddenCalls;
        return hasHiddenSetting;
    }
    Answer confirm(const std::string& question) override {
        questions.push_back(question);
        if (whileAsking) {
            whileAsking();
        }
        return answer;
    }
    void tell(const std::string& message) override { told.push_back(message); }
    void log(const std::string& line) override { logged.push_back(line); }
};

}  // namespace KorvaneHost::Testing
