#include "host/src/action_performer.h"

#include <algorithm>

#include "host/src/hidden_list.h"
#include "host/src/host_text.h"
#include "host/src/linux_delete_protection.h"
#include "host/src/new_file.h"
#include "host/src/offered_actions.h"
#include "host/src/open_with.h"
#include "host/src/path_admission.h"
#include "host/src/shared_files.h"
#include "menu_kit/files/delete_protection.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using Action = FinderClickPayload::Action;

constexpr std::size_t kFailuresTold = 5;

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

ActionPerformer::ActionPerformer(Places places, Desktop& desktop,
                                 FinderMenuKit::FinderMenuConfig initial)
    : places_(std::move(places)), desktop_(desktop), config_(std::move(initial)) {}

const FinderMenuKit::FinderMenuConfig& ActionPerformer::currentConfig() {
    ConfigOutcome outcome = loadConfig(places_.sharedDirectory);
    if (outcome.config) {
        config_ = std::move(*outcome.config);
    } else if (outcome.status == ConfigStatus::unreadable) {
        desktop_.log("keeping the last configuration: " + outcome.problem);
    }
    return config_;
}

void ActionPerformer::perform(FinderClickPayload payload) {
    // A well-behaved extension never sends more; one that does is cut like a long selection.
    const auto limit =
        static_cast<std::size_t>(FinderMenuKit::FinderMenuContract::maxSelectedPaths);
    if (payload.selectedPaths.size() > limit) {
        payload.selectedPaths.resize(limit);
        payload.isTruncated = true;
    }
    if (auto problem = PathAdmission::problem(payload)) {
        desktop_.log("refused a click " + std::string(rawValue(payload.action)) + ": " + *problem);
        desktop_.tell(HostText::format("这次点击中有无法处理的路径，什么也没有做：%s", {*problem}));
        return;
    }
    if (!isOffered(currentConfig(), payload)) {
        desktop_.log("refused a click " + std::string(rawValue(payload.action)) +
                     ": the configuration does not offer it");
        desktop_.tell(HostText::localized("这项操作已在配置中关闭，所以没有执行。"));
        return;
    }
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
    if (payload.isTruncated) {
        desktop_.tell(HostText::localized("选中的项目超过 1000 个，只处理了前 1000 个。"));
    }
}

void ActionPerformer::openWithApp(const FinderClickPayload& payload) {
    const auto* app = recordWithID(config_.apps, payload.itemID);
    if (app == nullptr) {
        desktop_.tell(HostText::localized("配置中已没有这个应用程序。"));
        return;
    }
    LaunchPlan plan = planLaunch(*app, payload, isDirectoryOnDisk);
    if (auto problem = launch(plan, desktop_)) {
        desktop_.tell(HostText::format("无法启动 %s：%s", {app->name, *problem}));
        return;
    }
    desktop_.log("started " + app->name + " with " + std::to_string(plan.arguments.size()) +
                 " arguments");
}

void ActionPerformer::newFile(const FinderClickPayload& payload) {
    const auto* type = recordWithID(config_.newFileTypes, payload.itemID);
    if (type == nullptr) {
        desktop_.tell(HostText::localized("配置中已没有这个文件类型。"));
        return;
    }
    if (!payload.targetPath || payload.targetPath->empty()) {
        desktop_.tell(HostText::localized("没有可以操作的文件夹。"));
        return;
    }
    NewFileOutcome outcome = createNewFile(*payload.targetPath, newFileBaseName(*type),
                                           type->fileExtension, newFileContents(*type));
    if (!outcome.path) {
        desktop_.tell(HostText::format("无法新建文件：%s", {outcome.problem}));
        return;
    }
    desktop_.log("created " + *outcome.path);
}

void ActionPerformer::openDirectory(const FinderClickPayload& payload) {
    const auto* directory = recordWithID(config_.directories, payload.itemID);
    if (directory == nullptr) {
        desktop_.tell(HostText::localized("配置中已没有这个常用目录。"));
        return;
    }
    if (isDirectoryOnDisk(directory->path) != true || !desktop_.showFolder(directory->path)) {
        desktop_.tell(HostText::format("无法打开 %s", {directory->path}));
        return;
    }
    desktop_.log("showed " + directory->path);
}

void ActionPerformer::changeHidden(const FinderClickPayload& payload, bool hide) {
    if (hide) {
        for (const std::string& path : HiddenList::unlistable(payload.selectedPaths)) {
            desktop_.tell(HostText::format(
                "未隐藏 %s：名称中有换行符，列入隐藏列表会隐藏别的项目。", {path}));
        }
    }
    for (const auto& failure : HiddenList::change(payload.selectedPaths, hide)) {
        desktop_.tell(
            HostText::format("无法更改 %s 中的隐藏列表：%s", {failure.folder, failure.reason}));
    }
    desktop_.log(std::string(hide ? "hid " : "unhid ") +
                 std::to_string(payload.selectedPaths.size()) + " items");
}

void ActionPerformer::showHiddenItems() {
    if (!desktop_.showHiddenFiles()) {
        desktop_.tell(HostText::localized("无法显示隐藏项目：没有找到文件管理器的相应设置。"));
        return;
    }
    desktop_.log("hidden files are shown");
}

void ActionPerformer::tellNotDeleted(const std::string& path,
                                     LinuxDeleteProtection::Reason reason) {
    desktop_.tell(HostText::format(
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
        const auto landmarks = LinuxDeleteProtection::landmarksOf(folders);
        for (const std::string& path : payload.selectedPaths) {
            if (auto reason = LinuxDeleteProtection::reason(path, landmarks)) {
                tellNotDeleted(path, *reason);
            } else {
                removable.push_back(path);
            }
        }
    }
    if (removable.empty()) {
        return;
    }
    if (!payload.skipConfirmation) {
        auto answer = desktop_.confirm(HostText::format("要永久删除 %s 个项目吗？此操作无法撤销。",
                                                        {std::to_string(removable.size())}));
        if (answer == Desktop::Answer::cannotAsk) {
            desktop_.tell(HostText::localized("无法询问是否删除，所以什么也没有删除。"));
            return;
        }
        if (answer == Desktop::Answer::no) {
            desktop_.log(HostText::localized("已取消删除。"));
            return;
        }
    }
    const auto landmarks = LinuxDeleteProtection::landmarksOf(folders);
    std::size_t removed = 0;
    std::size_t failed = 0;
    for (const std::string& path : removable) {
        auto outcome = CheckedRemoval::remove(path, landmarks, afterDeleteCheck_);
        if (outcome.refusal) {
            tellNotDeleted(path, *outcome.refusal);
            continue;
        }
        if (outcome.failures.empty()) {
            ++removed;
        }
        for (const auto& failure : outcome.failures) {
            // A large tree can fail item by item; the user hears of the first few, the log of all.
            std::string message =
                HostText::format("删除 %s 失败：%s", {failure.path, failure.reason});
            if (++failed <= kFailuresTold) {
                desktop_.tell(message);
            } else {
                desktop_.log(message);
            }
        }
    }
    if (failed > kFailuresTold) {
        desktop_.tell(HostText::format("另有 %s 项未能删除，详见日志。",
                                       {std::to_string(failed - kFailuresTold)}));
    }
    desktop_.log(HostText::format("已删除 %s 个项目。", {std::to_string(removed)}));
}

}  // namespace KorvaneHost
