#pragma once

#include <string>

#include "host/src/desktop.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_click_payload.h"

namespace KorvaneHost {

// Carries out the clicks the extension sends. Reads the configuration afresh for each one, so
// changes made while the host runs count at once; an unreadable file leaves the last good one.
class ActionPerformer {
  public:
    struct Places {
        std::string sharedDirectory;
        std::string userHome;  // for the delete protection
    };

    ActionPerformer(Places places, Desktop& desktop, FinderMenuKit::FinderMenuConfig initial);

    void perform(FinderMenuKit::FinderClickPayload payload);

  private:
    void openWithApp(const FinderMenuKit::FinderClickPayload& payload);
    void newFile(const FinderMenuKit::FinderClickPayload& payload);
    void openDirectory(const FinderMenuKit::FinderClickPayload& payload);
    void changeHidden(const FinderMenuKit::FinderClickPayload& payload, bool hide);
    void showHiddenItems();
    void deleteItems(const FinderMenuKit::FinderClickPayload& payload);

    const FinderMenuKit::FinderMenuConfig& currentConfig();

    Places places_;
    Desktop& desktop_;
    FinderMenuKit::FinderMenuConfig config_;
};

}  // namespace KorvaneHost
