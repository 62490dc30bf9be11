#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneHost {

using Environment = std::map<std::string, std::string>;

// What the host asks of the desktop it runs on. The actions are written against this so that
// tests can watch them without a display, a file manager or a notification service.
class Desktop {
  public:
    virtual ~Desktop() = default;

    // Starts argv[0] with the argument vector as given (no shell) and `extra` added to the
    // host's environment, detached from the host. Nothing on success, else the reason.
    virtual std::optional<std::string> spawn(const std::vector<std::string>& argv,
                                             const Environment& extra) = 0;

    // Launches the application of a desktop entry file with the arguments as its files.
    virtual std::optional<std::string> launchDesktopEntry(const std::string& entryPath,
                                                          const std::vector<std::string>& files,
                                                          const Environment& extra) = 0;

    // Shows the folder in the file manager; false when nothing could show it.
    virtual bool showFolder(const std::string& path) = 0;

    // Turns on showing hidden files in the file managers that have a setting for it; false when
    // none has.
    virtual bool showHiddenFiles() = 0;

    enum class Answer { yes, no, cannotAsk };
    virtual Answer confirm(const std::string& question) = 0;

    // Tells the user: a desktop notification where there is a service for them, and the log.
    virtual void tell(const std::string& message) = 0;

    // A line for the log only.
    virtual void log(const std::string& line) = 0;
};

}  // namespace KorvaneHost
