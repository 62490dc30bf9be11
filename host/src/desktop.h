// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "linux/outcome.h"
#include "linux/parent_window.h"

namespace KorvaneHost {

using Environment = std::map<std::string, std::string>;

// What the user is told: a title that says what happened, and the details.
struct Notice {
    std::string title;
    std::string body;
    // The window of the click it is about; a dialog stands over it, or centred without one.
    std::optional<KorvaneLinux::ParentWindow> parentWindow = std::nullopt;
};

// A question with two answers; the one that acts is shown as destructive, and the one that
// does nothing is the default.
struct Question {
    std::string title;
    std::string body;
    std::string cancelLabel;
    std::string confirmLabel;
    std::optional<KorvaneLinux::ParentWindow> parentWindow = std::nullopt;  // as a Notice's
};

// What the host asks of the desktop it runs on. The actions are written against this so that
// tests can watch them without a display, a file manager or a notification service.
class Desktop {
  public:
    virtual ~Desktop() = default;

    enum class Answer { yes, no, cannotAsk };

    // How a launch went, called once: ok when the program started (it still runs, or it ended
    // well), else why it did not. It may come later and on the desktop's main thread, as a
    // program that exits at once with an error is only seen failing after it started.
    using LaunchSettled = std::function<void(KorvaneLinux::Status)>;
    // The answer to a question, called once; it may come later and on the desktop's main
    // thread, while other clicks are served.
    using Answered = std::function<void(Answer)>;

    // Starts argv[0] with the argument vector as given (no shell), `extra` added to the host's
    // environment and `workingDirectory` (when not empty) as its working directory, detached
    // from the host.
    virtual void spawn(const std::vector<std::string>& argv, const Environment& extra,
                       const std::string& workingDirectory, LaunchSettled settled) = 0;

    // Launches the application of a desktop entry file with the arguments as its files, in
    // `workingDirectory` (when not empty).
    virtual void launchDesktopEntry(const std::string& entryPath,
                                    const std::vector<std::string>& files, const Environment& extra,
                                    const std::string& workingDirectory, LaunchSettled settled) = 0;

    // Shows the folder in the file manager; false when nothing could show it.
    virtual bool showFolder(const std::string& path) = 0;

    // Turns on showing hidden files in the file managers that have a setting for it; false when
    // none has.
    virtual bool showHiddenFiles() = 0;

    virtual void ask(const Question& question, Answered answered) = 0;

    // Tells the user: a desktop notification, or a dialog where no notification service
    // answers, and the log. Waits for neither.
    virtual void tell(const Notice& notice) = 0;

    // A line for the log only.
    virtual void log(const std::string& line) = 0;
};

}  // namespace KorvaneHost
