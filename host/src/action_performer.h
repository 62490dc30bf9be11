// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/shared_state/shared_files.h"
#include "host/src/checked_removal.h"
#include "host/src/desktop.h"
#include "host/src/protected_folders.h"
#include "linux/outcome.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_click_payload.h"

namespace KorvaneHost {

// Carries out the clicks the extension sends. Keeps the configuration in memory and reads the
// file again only when its identity (device, inode, size, change time) is not the one last
// read, so changes made while the host runs count at the next click and a click that changed
// nothing reads nothing; an unreadable file leaves the last good one.
// A click the menu could not have offered, or one with a path the host does not act on, is
// refused whole.
class ActionPerformer {
  public:
    struct Places {
        std::string sharedDirectory;
        std::string userHome;  // for the delete protection
        // Where the XDG base folders of the user are, for the delete protection.
        EnvironmentLookup environment = processEnvironment;
    };

    // Runs work that continues a click (once a question is answered or a launch has settled)
    // where clicks are carried out, after the clicks already waiting there.
    using Resume = std::function<void(std::function<void()>)>;

    // Without `resume` the work runs at once, on whichever thread answers.
    ActionPerformer(Places places, Desktop& desktop, FinderMenuKit::FinderMenuConfig initial,
                    Resume resume = {});

    // `parentWindow` is the window the click came from, which the user's dialogs about it stand
    // over.
    void perform(FinderMenuKit::FinderClickPayload payload,
                 std::optional<KorvaneLinux::ParentWindow> parentWindow = std::nullopt);

    // Called between the check of each item to delete and its removal; for tests.
    void afterDeleteCheck(CheckedRemoval::AfterCheck hook) { afterDeleteCheck_ = std::move(hook); }

  private:
    void openWithApp(const FinderMenuKit::FinderClickPayload& payload);
    void newFile(const FinderMenuKit::FinderClickPayload& payload);
    void openDirectory(const FinderMenuKit::FinderClickPayload& payload);
    void changeHidden(const FinderMenuKit::FinderClickPayload& payload, bool hide);
    void showHiddenItems();
    void deleteItems(const FinderMenuKit::FinderClickPayload& payload);
    void answeredDelete(const std::vector<std::string>& removable, Desktop::Answer answer);
    void removeItems(const std::vector<std::string>& removable);
    void tell(std::string_view titleKey, std::string body);

    const FinderMenuKit::FinderMenuConfig& currentConfig();
    // The body of a refusal for want of a record: why the configuration file does not read,
    // when it did not at the last look, since that is then the reason.
    std::string refusal(std::string body) const;
    void tellNotDeleted(const std::string& path, LinuxDeleteProtection::Reason reason);

    // What continues a click when the desktop calls back: at once when it calls back within
    // the call, on the same thread; through resume_ when it calls back later, from its own
    // main thread.
    template <class Argument>
    std::function<void(Argument)> continued(std::function<void(Argument)> work) {
        return [this, caller = std::this_thread::get_id(), work = std::move(work)](Argument value) {
            if (std::this_thread::get_id() == caller) {
                work(std::move(value));
            } else {
                resume_([work, value = std::move(value)]() mutable { work(std::move(value)); });
            }
        };
    }

    Places places_;
    Desktop& desktop_;
    // The window of the click being carried out, on the thread that carries clicks out.
    std::optional<KorvaneLinux::ParentWindow> parentWindow_;
    FinderMenuKit::FinderMenuConfig config_;
    // The file as config_ was last read from it, on the thread that carries out clicks; known
    // when its stamp can be trusted to change with the file.
    std::optional<FileStamp> configStamp_;
    bool configKnown_ = false;
    KorvaneLinux::Status configRead_ = KorvaneLinux::Status::success();
    CheckedRemoval::AfterCheck afterDeleteCheck_;
    Resume resume_;
};

}  // namespace KorvaneHost
