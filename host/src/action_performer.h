#pragma once

#include <functional>
#include <string>

#include "host/src/checked_removal.h"
#include "host/src/desktop.h"
#include "host/src/protected_folders.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_click_payload.h"

namespace KorvaneHost {

// Carries out the clicks the extension sends. Reads the configuration afresh for each one, so
// changes made while the host runs count at once; an unreadable file leaves the last good one.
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

    ActionPerformer(Places places, Desktop& desktop, FinderMenuKit::FinderMenuConfig initial);

    void perform(FinderMenuKit::FinderClickPayload payload);

    // Called between the check of each item to delete and its removal; for tests.
    void afterDeleteCheck(CheckedRemoval::AfterCheck hook) { afterDeleteCheck_ = std::move(hook); }

  private:
    void openWithApp(const FinderMenuKit::FinderClickPayload& payload);
    void newFile(const FinderMenuKit::FinderClickPayload& payload);
    void openDirectory(const FinderMenuKit::FinderClickPayload& payload);
    void changeHidden(const FinderMenuKit::FinderClickPayload& payload, bool hide);
    void showHiddenItems();
    void deleteItems(const FinderMenuKit::FinderClickPayload& payload);

    const FinderMenuKit::FinderMenuConfig& currentConfig();
    void tellNotDeleted(const std::string& path, LinuxDeleteProtection::Reason reason);

    Places places_;
    Desktop& desktop_;
    FinderMenuKit::FinderMenuConfig config_;
    CheckedRemoval::AfterCheck afterDeleteCheck_;
};

}  // namespace KorvaneHost
