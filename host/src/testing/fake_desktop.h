// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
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
        std::string workingDirectory;
    };

    std::vector<Launch> launches;
    std::vector<std::string> shownFolders;
    std::vector<Question> questions;
    std::vector<std::string> told;  // the bodies of the notices
    std::vector<std::string> toldTitles;
    std::vector<std::optional<KorvaneLinux::ParentWindow>> toldWindows;
    std::vector<std::string> logged;
    int showHiddenCalls = 0;

    Answer answer = Answer::cannotAsk;
    // When set, questions wait in `pending` until the test answers them.
    bool holdAnswers = false;
    std::vector<Answered> pending;
    bool canShowFolders = true;
    bool hasHiddenSetting = true;
    // Why every launch fails; none fails when nothing.
    std::optional<std::string> launchFailure;
    // Runs while the question is open, as the user takes their time to answer.
    std::function<void()> whileAsking;

    void spawn(const std::vector<std::string>& argv, const Environment& extra,
               const std::string& workingDirectory, LaunchSettled settled) override {
        launches.push_back({false, argv, extra, workingDirectory});
        settled(launchFailure ? KorvaneLinux::Status::failure(*launchFailure)
                              : KorvaneLinux::Status::success());
    }
    void launchDesktopEntry(const std::string& entryPath, const std::vector<std::string>& files,
                            const Environment& extra, const std::string& workingDirectory,
                            LaunchSettled settled) override {
        Launch launch{true, {entryPath}, extra, workingDirectory};
        launch.argv.insert(launch.argv.end(), files.begin(), files.end());
        launches.push_back(launch);
        settled(launchFailure ? KorvaneLinux::Status::failure(*launchFailure)
                              : KorvaneLinux::Status::success());
    }
    bool showFolder(const std::string& path) override {
        shownFolders.push_back(path);
        return canShowFolders;
    }
    bool showHiddenFiles() override {
        ++showHiddenCalls;
        return hasHiddenSetting;
    }
    void ask(const Question& question, Answered answered) override {
        questions.push_back(question);
        if (whileAsking) {
            whileAsking();
        }
        if (holdAnswers) {
            pending.push_back(std::move(answered));
        } else {
            answered(answer);
        }
    }
    void tell(const Notice& notice) override {
        toldTitles.push_back(notice.title);
        toldWindows.push_back(notice.parentWindow);
        told.push_back(notice.body);
    }
    void log(const std::string& line) override { logged.push_back(line); }
};

}  // namespace KorvaneHost::Testing
