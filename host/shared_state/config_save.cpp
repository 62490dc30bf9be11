// SPDX-License-Identifier: MIT
#include "host/shared_state/config_save.h"

#include <ostream>

#include "host/shared_state/host_events.h"
#include "host/shared_state/private_files.h"
#include "host/shared_state/shared_files.h"
#include "linux/dbus_distributed_center.h"
#include "linux/glib_handles.h"
#include "linux/session_bus.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {

// Saving and announcing are separate steps: the first writes the document and posts nothing, the
// second posts a sealed event that carries no configuration. Callers announce only after a
// successful save, since extensions told too early would reread the old document. A failed
// announcement does not undo the save.
KorvaneLinux::Status writeConfigDocument(const std::string& sharedDirectory,
                                         const FinderMenuKit::FinderMenuConfig& config) {
    if (auto ready = PrivateFiles::ensurePrivateDirectory(sharedDirectory); !ready) {
        return ready;
    }
    return saveConfig(sharedDirectory, config);
}

void announceConfigChanged(const std::string& sharedDirectory, std::ostream& err) {
    auto key = readKey(sharedDirectory);
    if (!key) {
        return;
    }
    // Connected only once a key is known, so a directory without one costs no bus connection and
    // prints nothing.
    auto bus = KorvaneLinux::SessionBus::connect();
    if (!bus) {
        err << "korvane-host: running extensions were not told: " << bus.reason() << "\n";
        return;
    }
    if (auto text = sealedEvent(FinderMenuKit::FinderMessage::Kind::configChanged, *key,
                                FinderMenuKit::currentTimeMs())) {
        KorvaneLinux::DBusDistributedCenter center(bus->get(), nullptr);
        center.post(FinderMenuKit::FinderMenuContract::eventNotificationName, *text);
    }
}

}  // namespace KorvaneHost
