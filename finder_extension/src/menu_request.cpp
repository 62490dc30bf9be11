// SPDX-License-Identifier: MIT
#include <cstddef>
#include <string_view>
#include <utility>

#include "finder_extension/src/finder_sync_delegate.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {

using FinderMenuKit::FinderMenuContext;
using FinderMenuKit::FinderMenuSpec;
namespace Contract = FinderMenuKit::FinderMenuContract;

namespace {

// Answers a request for a menu. renderMenu takes the selection, gathers target folder, host state,
// modifier keys and hidden flags into a context, has FinderMenuSpec::build make the plan and hands
// that to render. A kind other than 1, 2 or 3 is treated as a menu for items. Whether the folder
// holds hidden items comes from folderAnswerSource_ if one is set, otherwise from folderAnswers_,
// with readFolder doing the listing. lookAtFolder and scanFolder split that into a look at what is
// remembered and a scan that can be abandoned.
FinderMenuContext::Surface surfaceFor(MenuKind kind) {
    switch (kind) {
        case 1:
            return FinderMenuContext::Surface::container;
        case 2:
            return FinderMenuContext::Surface::sidebar;
        case 3:
            return FinderMenuContext::Surface::toolbar;
        default:
            return FinderMenuContext::Surface::items;
    }
}

// renderLogLine accepts only a std::int64_t for %ld; an unsigned size would leave the specifier
// itself in the line.
std::int64_t count(std::size_t n) {
    return static_cast<std::int64_t>(n);
}

}  // namespace

std::shared_ptr<PlatformMenu> FinderSyncDelegate::menu(MenuKind menuKind) {
    auto rendered = renderMenu(menuKind);
    return rendered ? std::move(rendered->menu) : nullptr;
}

std::optional<RenderedMenu> FinderSyncDelegate::renderMenu(MenuKind menuKind) {
    // Read once and kept, so that the context, the log line and the truncation flag describe the
    // same capped list.
    const Selection selection = currentSelection();
    FinderMenuContext context = makeContext(menuKind, selection);
    FinderMenuSpec spec = FinderMenuSpec::build(store_.config(), std::move(context));
    // Returning before render leaves builtMenu_ as the previous menu set it.
    if (spec.isEmpty())
        return std::nullopt;
    log_.info(
        "构建菜单 kind=%lu 选中 %ld 项，平铺 %ld 项，压轴 %ld 项，在此打开 %ld、新建 %ld、常用目录 "
        "%ld",
        {std::uint64_t{menuKind}, count(selection.urls.size()), count(spec.items.size()),
         count(spec.trailing.size()), count(spec.openWith.size()), count(spec.newFile.size()),
         count(spec.directories.size())});
    return render(spec, selection.isTruncated);
}

FinderSyncDelegate::Selection FinderSyncDelegate::currentSelection() {
    Selection selection;
    if (auto urls = platform_.finderController->selectedItemURLs())
        selection.urls = std::move(*urls);
    constexpr auto kCap = static_cast<std::size_t>(Contract::maxSelectedPaths);
    // Exactly kCap items still count as complete. One more drops the excess from the end and marks
    // the selection, and render records that mark in BuiltMenu.
    if (selection.urls.size() > kCap) {
        selection.urls.resize(kCap);
        selection.isTruncated = true;
    }
    return selection;
}

// The targeted folder wins. Without it the first selected item decides: a folder stands for
// itself, /a/b.txt for /a. With nothing targeted and nothing selected there is no target, and
// makeContext then does not set targetPath.
std::optional<FileURL> FinderSyncDelegate::currentTarget(const std::vector<FileURL>& selection) {
    if (auto targeted = platform_.finderController->targetedURL())
        return targeted;
    if (selection.empty())
        return std::nullopt;
    const FileURL& first = selection.front();
    return isDirectory(first) ? first : first.deletingLastPathComponent();
}

// Any flag but yes counts as not a directory, so currentTarget falls back to the parent folder.
bool FinderSyncDelegate::isDirectory(const FileURL& url) {
    return platform_.fileSystem->isDirectory(url) == ResourceFlag::yes;
}

FinderMenuContext FinderSyncDelegate::makeContext(MenuKind menuKind, const Selection& selection) {
    FinderMenuContext context;
    const auto target = currentTarget(selection.urls);
    if (target)
        context.targetPath = target->path();
    context.selectedPaths.reserve(selection.urls.size());
    for (const auto& url : selection.urls)
        context.selectedPaths.push_back(url.path());
    context.hostIsRunning =
        platform_.workspace->runningApplicationCount(Contract::hostBundleID) != 0;
    auto& flags = *platform_.eventFlags;
    // The key counts as held if either of the two event sources reports it.
    context.holdsOption =
        (flags.flagsState(EventSourceState::combinedSession) & alternateKeyMask) != 0 ||
        (flags.flagsState(EventSourceState::hidSystem) & alternateKeyMask) != 0;
    for (const auto& url : selection.urls) {
        // One hidden item settles it, which spares the file system the rest of the selection.
        if (platform_.fileSystem->isHidden(url) == ResourceFlag::yes) {
            context.selectionContainsHidden = true;
            break;
        }
    }
    // Only a menu of the folder itself, with the host there to act, offers to show the folder's
    // hidden items: for any other the scan would be thrown away, and GNOME Files asks for the
    // items menu on every selection change.
    context.containerHasHiddenItems =
        selection.urls.empty() && context.hostIsRunning && target && folderHasHiddenItems(*target);
    context.surface = surfaceFor(menuKind);
    return context;
}

bool FinderSyncDelegate::folderHasHiddenItems(const FileURL& folder) {
    // A source that is set answers alone: neither folderAnswers_ nor the failure log is touched.
    if (const auto source = folderAnswerSource_.get())
        return source->folderHasHiddenItems(folder);
    // The null flag means that this reading cannot be abandoned; building the menu waits for it.
    const auto answer = folderAnswers_.answer(*platform_.fileSystem, folder,
                                              [&] { return readFolder(folder, nullptr); });
    if (!answer) {
        // A folder the sandbox will not list may well hold hidden items; offering the action
        // costs less than hiding it when it would have worked.
        noteListingFailure(folder);
        return true;
    }
    return answer->hasHiddenItems;
}

// The answer stays empty if the folder could not be listed. It is filled without regard to
// abandoned, so that flag has to be looked at first: an abandoned pass may carry a false that
// covers just part of the folder.
FolderReading FinderSyncDelegate::readFolder(const FileURL& folder,
                                             const std::atomic<bool>* abandon) {
    // One pass as the entries are read, ending at the first hidden one: a large folder costs
    // about what reading it costs, and nothing of its listing is kept.
    FolderReading reading;
    bool found = false;
    const bool listed = platform_.fileSystem->scanDirectory(
        folder, [&](std::string_view name, ResourceFlag hidden) {
            // Looked at anew for each entry, so a long scan ends soon after the request. Relaxed
            // order is enough, since no other data is read on the strength of this flag.
            if (abandon && abandon->load(std::memory_order_relaxed)) {
                reading.abandoned = true;
                return false;
            }
            // Skipped before the hidden flag is looked at, so a folder whose one hidden entry is
            // .git gives false.
            if (name.starts_with("."))
                return true;  // dot-files do not count here
            // Assigned for each entry that gets here, yet a yes is never overwritten, because it
            // ends the scan.
            found = hidden == ResourceFlag::yes;
            return !found;
        });
    if (listed)
        reading.answer = FolderAnswer{found};
    return reading;
}

// Starts no scan. The stamps are read first because the remembered answer is looked up by folder
// and stamps together.
FolderLook FinderSyncDelegate::lookAtFolder(const FileURL& folder) {
    FolderLook look;
    look.stamps = platform_.fileSystem->folderStamps(folder);
    look.remembered = folderAnswers_.remembered(folder, look.stamps);
    return look;
}

FolderScanOutcome FinderSyncDelegate::scanFolder(const FileURL& folder,
                                                 const std::atomic<bool>& abandon,
                                                 const FolderAnswers::ChangeNoted& changeNoted) {
    const FolderScan scan = folderAnswers_.scan(
        *platform_.fileSystem, folder, [&] { return readFolder(folder, &abandon); }, changeNoted);
    FolderScanOutcome outcome;
    outcome.stamps = scan.stamps;
    outcome.abandoned = scan.abandoned;
    // An abandoned scan reports its stamps and nothing about the folder; the other fields keep
    // their defaults.
    if (scan.abandoned)
        return outcome;
    outcome.listed = scan.answer.has_value();
    // A folder that cannot be listed counts as having hidden items, as in folderHasHiddenItems;
    // listed tells this case from a real finding.
    outcome.hasHiddenItems = scan.answer ? scan.answer->hasHiddenItems : true;
    outcome.raced = scan.raced;
    if (!scan.answer)
        noteListingFailure(folder);
    return outcome;
}

// Setting a null source brings back the delegate's own reading through folderAnswers_.
void FinderSyncDelegate::setFolderAnswerSource(std::shared_ptr<FolderAnswerSource> source) {
    folderAnswerSource_.set(std::move(source));
}

void FinderSyncDelegate::noteListingFailure(const FileURL& folder) {
    // exchange tests and sets in one step, so of several threads failing together just one writes
    // the line. Later failures are silent, even for another folder.
    if (hasLoggedListingFailure_.exchange(true))
        return;
    log_.info("列不了 %{public}s 的内容（沙盒不允许），「显示隐藏的项目」按可能有隐藏项目处理",
              {folder.path()});
}

}  // namespace KorvaneFinderSync
