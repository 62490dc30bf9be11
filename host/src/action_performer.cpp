// SPDX-License-Identifier: MIT
#include "host/src/action_performer.h"

#include <time.h>

#include <algorithm>
#include <cstdint>

#include "host/shared_state/shared_files.h"
#include "host/src/hidden_list.h"
#include "host/src/host_text.h"
#include "host/src/linux_delete_protection.h"
#include "host/src/new_file.h"
#include "host/src/offered_actions.h"
#include "host/src/open_with.h"
#include "host/src/path_admission.h"
#include "host/src/view_refresh.h"
#include "menu_kit/files/delete_protection.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using Action = FinderClickPayload::Action;

// How many failed removals get a dialog of their own in one removeItems() run; those after them go
// to the log and into one closing count.
constexpr std::size_t kFailuresTold = 5;

// Returns null both for a click without an ID and for an ID that no record has; with duplicate IDs
// the first record wins. The pointer leads into the vector passed in, so it must not be kept past
// the next change of config_.
template <class Record>
const Record* recordWithID(const std::vector<Record>& records,
                           const std::optional<FinderMenuKit::UUID>& id) {
    if (!id) {
        return nullptr;
    }
    auto found = std::find_if(records.begin(), records.end(),
                              [&id](const Record& record) { return record.id == *id; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

// `initial` serves until a first read succeeds: configKnown_ starts false, so the first click
// looks at the file whatever its stamp. `desktop` is held by reference and must outlive this
// object. An empty `resume` is replaced by a function that runs the work at once, so resume_ can
// be called without a check.
ActionPerformer::ActionPerformer(Places places, Desktop& desktop,
                                 FinderMenuKit::FinderMenuConfig initial, Resume resume)
    : places_(std::move(places)),
      desktop_(desktop),
      config_(std::move(initial)),
      resume_(resume ? std::move(resume) : [](std::function<void()> work) { work(); }) {}

// The title is a key that is translated here, while the body must arrive already translated and
// filled in. The dialog stands over parentWindow_, so that member has to belong to the click being
// told about.
void ActionPerformer::tell(std::string_view titleKey, std::string body) {
    desktop_.tell({HostText::localized(titleKey), std::move(body), parentWindow_});
}

// Updates config_ in place and returns a reference to it. perform() calls this once for a click,
// and the handlers then read config_ directly, so all of them see the configuration the click was
// checked against.
const FinderMenuKit::FinderMenuConfig& ActionPerformer::currentConfig() {
    // The file's stamp is taken before it is read: a file replaced in between is read again at
    // the next click, never missed.
    const auto stamp = configStamp(places_.sharedDirectory);
    // Two absent stamps compare equal as well, so a file that is still missing causes no new read.
    if (configKnown_ && stamp == configStamp_) {
        return config_;
    }
    // A file changed again within the clock tick of its last change keeps its change time (and
    // perhaps its size): only a stamp from before this read began can be trusted to show the
    // next change.
    timespec readStart{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &readStart);
    // The 64-bit factor keeps the product from overflowing where tv_sec is narrower. The coarse
    // clock is used because Linux file times commonly come from it; a finer clock could already be
    // ahead of the time that a change made just after this read would receive.
    const std::int64_t readStartNs =
        readStart.tv_sec * std::int64_t{1'000'000'000} + readStart.tv_nsec;
    ConfigOutcome outcome = loadConfig(places_.sharedDirectory);
    // A failed read leaves config_ alone, but its stamp is still recorded below, so a damaged file
    // is usually not parsed again at each click until it changes. When there is no file, neither
    // branch runs and the last configuration stays in use.
    if (!outcome) {
        desktop_.log("keeping the last configuration: " + outcome.reason());
        configRead_ = outcome.status();
    } else if (outcome->config) {
        config_ = std::move(*outcome.value().config);
        configRead_ = KorvaneLinux::Status::success();
    }
    // The comparison is strict because equal times mean the same clock tick. A file changed at
    // 5,000,000,000 ns and read from 5,000,000,000 on stays unknown and is read again at the next
    // click; read from 5,004,000,000 on, it is known. A missing file is known at once, since any
    // file that appears later has a stamp.
    configKnown_ = !stamp || stamp->changeTimeNs < readStartNs;
    configStamp_ = stamp;
    return config_;
}

std::string ActionPerformer::refusal(std::string body) const {
    if (configRead_.ok()) {
        return body;
    }
    // The record looked for may well be in the file; what the host has instead is the last
    // configuration that read, or the defaults.
    return HostText::format(
        "配置文件 %s 无法读取（%s），这次点击没有执行。请打开“Korvane 设置”修复它。",
        {configPathOf(places_.sharedDirectory), configRead_.reason()});
}

// The order of the steps matters. Cutting the selection first bounds the work of the path check,
// and the path check comes before currentConfig(), so a click refused for its paths never touches
// the configuration file. The payload is taken by value because it may be cut here.
void ActionPerformer::perform(FinderClickPayload payload,
                              std::optional<KorvaneLinux::ParentWindow> parentWindow) {
    parentWindow_ = std::move(parentWindow);
    // A well-behaved extension never sends more; one that does is cut like a long selection.
    const auto limit =
        static_cast<std::size_t>(FinderMenuKit::FinderMenuContract::maxSelectedPaths);
    // isTruncated may also arrive already set by the sender; either way the user is told once, at
    // the end.
    if (payload.selectedPaths.size() > limit) {
        payload.selectedPaths.resize(limit);
        payload.isTruncated = true;
    }
    // One path that is not admitted refuses the whole click before any item is touched, so no half
    // of a selection is carried out.
    if (const auto admitted = PathAdmission::check(payload); !admitted) {
        desktop_.log("refused a click " + std::string(rawValue(payload.action)) + ": " +
                     admitted.reason());
        tell("点击没有执行",
             HostText::format("这次点击中有无法处理的路径，什么也没有做：%s", {admitted.reason()}));
        return;
    }
    // This call also refreshes config_, in which the handlers below look up their records.
    if (!isOffered(currentConfig(), payload)) {
        desktop_.log("refused a click " + std::string(rawValue(payload.action)) +
                     ": the configuration does not offer it");
        tell("点击没有执行",
             refusal(HostText::localized("这项操作已在配置中关闭，所以没有执行。")));
        return;
    }
    // There is no default case, so compilers that check switches over enums can point out an
    // action added without a handler.
    switch (payload.action) {
        case Action::openWithApp:
            openWithApp(payload);
            break;
        case Action::newFile:
            newFile(payload);
            break;
        case Action::openDirectory:
            openDirectory(payload);
            break;
        case Action::setHidden:
            changeHidden(payload, true);
            break;
        case Action::unhide:
            changeHidden(payload, false);
            break;
        case Action::showHiddenItems:
            showHiddenItems();
            break;
        case Action::del:
            deleteItems(payload);
            break;
    }
    // Reached as soon as the handler returns, which for a launch or a delete question can be
    // before the desktop has called back.
    if (payload.isTruncated) {
        tell("选中的项目太多", HostText::localized("选中的项目超过 1000 个，只处理了前 1000 个。"));
    }
}

void ActionPerformer::openWithApp(const FinderClickPayload& payload) {
    const auto* app = recordWithID(config_.apps, payload.itemID);
    if (app == nullptr) {
        tell("无法在此打开", refusal(HostText::localized("配置中已没有这个应用程序。")));
        return;
    }
    LaunchPlan plan = planLaunch(*app, payload, isDirectoryOnDisk);
    // The log line is put together now because the continuation may run after a later click has
    // replaced config_, when `app` would point to a record that is gone. For the same reason the
    // lambda copies the name instead of keeping the pointer.
    const std::string started = "started " + app->name + " in " + plan.workingDirectory + " with " +
                                std::to_string(plan.arguments.size()) + " arguments";
    launch(plan, desktop_,
           continued<KorvaneLinux::Status>(
               [this, name = app->name, started](const KorvaneLinux::Status& launched) {
                   if (!launched) {
                       tell("无法在此打开",
                            HostText::format("无法启动 %s：%s", {name, launched.reason()}));
                   } else {
                       desktop_.log(started);
                   }
               }));
}

void ActionPerformer::newFile(const FinderClickPayload& payload) {
    const auto* type = recordWithID(config_.newFileTypes, payload.itemID);
    if (type == nullptr) {
        tell("没有新建文件", refusal(HostText::localized("配置中已没有这个文件类型。")));
        return;
    }
    // An absent target and an empty one are treated alike: there is no folder to create the file
    // in.
    if (!payload.targetPath || payload.targetPath->empty()) {
        tell("没有新建文件", HostText::localized("没有可以操作的文件夹。"));
        return;
    }
    // `created` carries either the path of the new file, which goes to the log, or the reason that
    // is shown to the user.
    const auto created = createNewFile(*payload.targetPath, newFileBaseName(*type),
                                       type->fileExtension, newFileContents(*type));
    if (!created) {
        tell("没有新建文件", HostText::format("无法新建文件：%s", {created.reason()}));
        return;
    }
    desktop_.log("created " + *created);
}

void ActionPerformer::openDirectory(const FinderClickPayload& payload) {
    const auto* directory = recordWithID(config_.directories, payload.itemID);
    if (directory == nullptr) {
        tell("无法打开常用目录", refusal(HostText::localized("配置中已没有这个常用目录。")));
        return;
    }
    // Anything but a definite true from the check counts as a failure, and showFolder() is then
    // not called at all. The user gets the same message whichever of the two failed.
    if (isDirectoryOnDisk(directory->path) != true || !desktop_.showFolder(directory->path)) {
        tell("无法打开常用目录", HostText::format("无法打开 %s", {directory->path}));
        return;
    }
    desktop_.log("showed " + directory->path);
}

void ActionPerformer::changeHidden(const FinderClickPayload& payload, bool hide) {
    std::size_t refused = 0;
    std::string refusals;
    if (hide) {
        // The hidden list has one name per line, so a name such as "a⏎b" would be read as the two
        // entries "a" and "b" and could hide other items. Unhiding adds no names and needs no such
        // check.
        const auto unlistable = HiddenList::unlistable(payload.selectedPaths);
        for (const std::string& path : unlistable) {
            tell("隐藏列表没有更改",
                 HostText::format("未隐藏 %s：名称中有换行符，列入隐藏列表会隐藏别的项目。",
                                  {path}));
        }
        if (!unlistable.empty()) {
            refused += unlistable.size();
            refusals +=
                "; refused " + std::to_string(unlistable.size()) + " whose name holds a line break";
        }
    }
    // Failures come per folder, not per item: each brings one dialog, and `items` says how many of
    // the selected paths it stands for.
    for (const auto& failure : HiddenList::change(payload.selectedPaths, hide)) {
        tell("隐藏列表没有更改",
             HostText::format("无法更改 %s 中的隐藏列表：%s", {failure.folder, failure.reason}));
        refused += failure.items;
        refusals += "; refused " + std::to_string(failure.items) + " in " + failure.folder + ": " +
                    failure.reason;
    }
    // The whole selection is marked, including items that were refused.
    ViewRefresh::markChanged(payload.selectedPaths);
    // What the log says is what happened: a refused item was not hidden.
    const std::size_t changed =
        payload.selectedPaths.size() - std::min(refused, payload.selectedPaths.size());
    // With 5 items selected, 1 unlistable and 2 in a folder whose list could not be changed, this
    // logs "hid 2 of 5 items" followed by both refusals. The min() above keeps the unsigned
    // subtraction from wrapping to a huge number if the refusals ever add up to more than the
    // selection.
    desktop_.log(std::string(hide ? "hid " : "unhid ") + std::to_string(changed) + " of " +
                 std::to_string(payload.selectedPaths.size()) + " items" + refusals);
}

void ActionPerformer::showHiddenItems() {
    if (!desktop_.showHiddenFiles()) {
        tell("无法显示隐藏项目",
             HostText::localized("无法显示隐藏项目：没有找到文件管理器的相应设置。"));
        return;
    }
    desktop_.log("hidden files are shown");
}

// Shared by the look before the question and the one at removal, so a protected item is explained
// in the same words at either point.
void ActionPerformer::tellNotDeleted(const std::string& path,
                                     LinuxDeleteProtection::Reason reason) {
    tell("删除被拒绝",
         HostText::format(
             "未删除 %s：%s",
             {path, HostText::localized(FinderMenuKit::DeleteProtection::messageKey(reason))}));
}

void ActionPerformer::deleteItems(const FinderClickPayload& payload) {
    const ProtectedFolders folders = protectedFoldersOf(places_.userHome, places_.environment);
    // A first look, so that the question counts only what may be deleted. It decides nothing:
    // each item is opened and checked again after the answer, and removed through what that
    // second look opened.
    std::vector<std::string> removable;
    {
        // These landmarks serve the first look and go at the end of the block. removeItems() takes
        // its own, because the question may stay open for a long time and the folders may change
        // meanwhile.
        const auto landmarks = LinuxDeleteProtection::landmarksOf(folders);
        for (const std::string& path : payload.selectedPaths) {
            if (auto reason = LinuxDeleteProtection::reason(path, landmarks)) {
                // A protected item does not stop the others: with 3 selected and 1 protected, the
                // user hears about that one and is then asked about 2.
                tellNotDeleted(path, *reason);
            } else {
                removable.push_back(path);
            }
        }
    }
    // Each item has been refused and told about by now, so there is nothing left to ask.
    if (removable.empty()) {
        return;
    }
    // This skips the question and nothing else; removeItems() still checks each item again.
    if (payload.skipConfirmation) {
        removeItems(removable);
        return;
    }
    Question question;
    question.title =
        removable.size() == 1
            ? HostText::format("要永久删除「%s」吗？",
                               {FinderMenuKit::PosixPath::lastComponent(removable.front())})
            : HostText::counted("要永久删除 %s 个项目吗？", removable.size());
    question.body = HostText::localized("此操作无法撤销。");
    question.cancelLabel = HostText::localized("取消");
    question.confirmLabel = HostText::localized("删除");
    question.parentWindow = parentWindow_;
    // The question stays open while other clicks are carried out; the answer continues here,
    // over the window the question was asked over.
    desktop_.ask(question, continued<Desktop::Answer>(
                               [this, removable, window = parentWindow_](Desktop::Answer answer) {
                                   // Another perform() may have set parentWindow_ to its own
                                   // window while the question was open, so the captured one is
                                   // put back before any further dialog. `removable` is captured
                                   // by copy because the local list is gone by then.
                                   parentWindow_ = window;
                                   answeredDelete(removable, answer);
                               }));
}

// Deleting is what remains after the two other answers have returned. A question that could not be
// shown counts as a refusal, but it is told in a dialog, since the user has seen nothing yet; a
// deliberate no is just logged.
void ActionPerformer::answeredDelete(const std::vector<std::string>& removable,
                                     Desktop::Answer answer) {
    if (answer == Desktop::Answer::cannotAsk) {
        tell("没有删除", HostText::localized("无法询问是否删除，所以什么也没有删除。"));
        return;
    }
    if (answer == Desktop::Answer::no) {
        desktop_.log(HostText::localized("已取消删除。"));
        return;
    }
    removeItems(removable);
}

// Confirmed and unasked deletions both end here. A problem with one item never stops the loop, so
// the remaining items are still tried.
void ActionPerformer::removeItems(const std::vector<std::string>& removable) {
    const auto landmarks = LinuxDeleteProtection::landmarksOf(
        protectedFoldersOf(places_.userHome, places_.environment));
    std::size_t removed = 0;
    std::size_t failed = 0;
    for (const std::string& path : removable) {
        auto outcome = CheckedRemoval::remove(path, landmarks, afterDeleteCheck_);
        // An item refused at this second look is neither removed nor failed, so it appears in none
        // of the counts below.
        if (outcome.refusal) {
            tellNotDeleted(path, *outcome.refusal);
            continue;
        }
        // `removed` counts selected items while `failed` counts single failures inside them: a
        // folder in which 2 entries could not be deleted adds 0 to the first and 2 to the second.
        if (outcome.failures.empty()) {
            ++removed;
        }
        for (const auto& failure : outcome.failures) {
            // A large tree can fail item by item; the user hears of the first few, the log of all.
            std::string message =
                HostText::format("删除 %s 失败：%s", {failure.path, failure.reason});
            // The counter is raised before the comparison, so failures 1 to 5 get a dialog and the
            // sixth is the first to go to the log. It runs across all items, not per item.
            if (++failed <= kFailuresTold) {
                tell("删除失败", message);
            } else {
                desktop_.log(message);
            }
        }
    }
    // With 8 failures the user has seen 5 dialogs, and this one reports the other 3. With exactly
    // 5 there is nothing to add.
    if (failed > kFailuresTold) {
        tell("删除失败",
             HostText::counted("另有 %s 项未能删除，详见日志。", failed - kFailuresTold));
    }
    desktop_.log(HostText::counted("已删除 %s 个项目。", removed));
}

}  // namespace KorvaneHost
