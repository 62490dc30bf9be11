// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/platform.h"
#include "finder_extension/src/built_menu.h"
#include "finder_extension/src/extension_logger.h"
#include "finder_extension/src/finder_config_store.h"
#include "finder_extension/src/finder_host_link.h"
#include "finder_extension/src/folder_answer_source.h"
#include "finder_extension/src/folder_answers.h"
#include "finder_extension/src/localized_text.h"
#include "finder_extension/src/rendered_menu.h"
#include "finder_extension/src/volume_root_watcher.h"
#include "menu_kit/config/external_app.h"
#include "menu_kit/config/finder_action_id.h"
#include "menu_kit/planning/finder_menu_context.h"
#include "menu_kit/planning/finder_menu_item_spec.h"
#include "menu_kit/planning/finder_menu_spec.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

// The file manager's menu kinds: 0 items, 1 container (folder background), 2 sidebar,
// 3 toolbar; anything else is treated as the items menu.
using MenuKind = std::uint64_t;

// The extension's principal class. The front that hosts the extension creates one for the life
// of the process and hands it the platform; menus, clicks and the toolbar button come in here.
//
// menu() and menuItemClicked() may be called on any thread, also on several at once; the
// constructor runs on the thread the front creates it on and posts the rest of the start-up to
// the main queue.
class FinderSyncDelegate {
  public:
    // The name under which the platform runtime knows the principal class.
    static constexpr std::string_view runtimeClassName = "KorvaneFinderSyncDelegate";

    // The selection as read from the file manager, cut to its first 1000 items.
    struct Selection {
        std::vector<FileURL> urls;
        bool isTruncated = false;
    };

    explicit FinderSyncDelegate(Platform platform);
    FinderSyncDelegate(const FinderSyncDelegate&) = delete;
    FinderSyncDelegate& operator=(const FinderSyncDelegate&) = delete;

    // The menu to show for a menu kind, or nullptr for none.
    std::shared_ptr<PlatformMenu> menu(MenuKind menuKind);
    // The same request, with the menu's own registry for a front that keeps it; nothing for no
    // menu. Like menu(), it replaces the registry that a click by tag alone is looked up in.
    std::optional<RenderedMenu> renderMenu(MenuKind menuKind);

    // The action of every entry that menu() made clickable, looked up in the registry of the
    // latest menu. A null entry is ignored.
    void menuItemClicked(const PlatformMenuItem* item);
    void menuItemClicked(std::int64_t tag);
    // A click on the entry with `tag` of a menu that renderMenu() gave, looked up in that menu's
    // own registry. `parentWindow` names the window the menu was shown in (a parent-window text,
    // or empty), for the host's dialogs about the click.
    void menuItemClicked(const RenderedMenu& menu, std::int64_t tag, std::string parentWindow = {});

    std::string toolbarItemName() const;
    std::string toolbarItemToolTip() const;
    // A new template image on every call.
    ImageRef toolbarItemImage() const;

    // The steps of a menu request and a click, one at a time.
    Selection currentSelection();
    std::optional<FileURL> currentTarget(const std::vector<FileURL>& selection);
    FinderMenuKit::FinderMenuContext makeContext(MenuKind menuKind, const Selection& selection);
    bool isDirectory(const FileURL& url);
    bool folderHasHiddenItems(const FileURL& folder);

    // The halves of folderHasHiddenItems() for a source that scans off the thread that asks:
    // what is known without reading the folder, and a scan (safe on any thread) whose answer is
    // remembered for later menus. Setting `abandon` ends the scan part way, keeping and logging
    // nothing; `changeNoted` tells of changes that the folder's stamps may not show.
    FolderLook lookAtFolder(const FileURL& folder);
    FolderScanOutcome scanFolder(const FileURL& folder, const std::atomic<bool>& abandon,
                                 const FolderAnswers::ChangeNoted& changeNoted = {});
    // Installed once, before the first menu.
    void setFolderAnswerSource(std::shared_ptr<FolderAnswerSource> source);
    std::shared_ptr<PlatformMenu> buildMenu(const FinderMenuKit::FinderMenuSpec& spec,
                                            bool isTruncated);

    // What the last rendered menu registered.
    BuiltMenu builtMenuSnapshot() const { return builtMenu_.get(); }
    // Shares the configuration that menus are planned from.
    const FinderConfigStore& store() const { return store_; }
    const std::shared_ptr<FinderHostLink>& link() const { return link_; }
    const std::shared_ptr<VolumeRootWatcher>& volumes() const { return volumes_; }
    const FolderAnswers& folderAnswers() const { return folderAnswers_; }

  private:
    using Registry = std::map<std::int64_t, FinderMenuKit::FinderMenuItemSpec>;

    void noteListingFailure(const FileURL& folder);
    // Reads the folder's entries up to the first hidden one.
    FolderReading readFolder(const FileURL& folder, const std::atomic<bool>* abandon);
    // Renders and makes the result the latest menu.
    RenderedMenu render(const FinderMenuKit::FinderMenuSpec& spec, bool isTruncated);
    // `planned` is the registered item behind `tag`, or nullptr for none; `isTruncated` the flag
    // of the menu it was registered with.
    void dispatchClick(const FinderMenuKit::FinderMenuItemSpec* planned, bool isTruncated,
                       std::int64_t tag, std::string parentWindow = {});
    std::shared_ptr<PlatformMenuItem> makeActionEntry(const FinderMenuKit::FinderMenuItemSpec& spec,
                                                      Registry& registry);
    std::shared_ptr<PlatformMenuItem> submenu(
        FinderMenuKit::FinderActionID actionID,
        const std::vector<FinderMenuKit::FinderMenuItemSpec>& items, Registry& registry);
    ImageRef appIcon(const FinderMenuKit::ExternalApp& app);

    Platform platform_;
    L l_;
    ExtensionLogger log_;

    std::shared_ptr<FinderHostLink> link_;
    FinderConfigStore store_;
    std::shared_ptr<VolumeRootWatcher> volumes_;
    FinderMenuKit::Guarded<BuiltMenu> builtMenu_;
    // Menus are rendered on whichever thread asks, so the cache needs its own lock and the
    // once-only flag must be atomic.
    FinderMenuKit::Guarded<std::map<std::string, ImageRef>> iconCache_;
    FolderAnswers folderAnswers_;
    std::atomic<bool> hasLoggedListingFailure_{false};
    // Last, so that it goes first: a source may still be scanning through the members above.
    FinderMenuKit::Guarded<std::shared_ptr<FolderAnswerSource>> folderAnswerSource_;
};

}  // namespace KorvaneFinderSync
