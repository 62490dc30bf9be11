// SPDX-License-Identifier: MIT
#include "finder_extension/src/finder_host_link.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "finder_extension/src/config_file_read.h"
#include "finder_extension/src/displayable_text.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneFinderSync {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Contract = FinderMenuKit::FinderMenuContract;
namespace Signing = FinderMenuKit::FinderMessageSigning;

namespace {

// `text` with each "%s" in turn replaced by the next of `values`.
std::string filledIn(std::string text, std::initializer_list<std::string> values) {
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace

FinderHostLink::FinderHostLink(const Platform& platform)
    : center_(platform.distributedCenter),
      sharedDirectory_(Contract::extensionSharedDirectory(platform.fileSystem->homeDirectory())),
      mainQueue_(platform.mainQueue),
      workspace_(platform.workspace),
      fileSystem_(platform.fileSystem),
      alerts_(platform.alerts),
      clock_(platform.clock),
      l_{platform.localization},
      log_(platform.logger, "link") {}

void FinderHostLink::reloadSharedFiles(const FinderConfigStore& store) {
    readSharedFiles(store, true);
    logReload();
}

bool FinderHostLink::readSharedFiles(const FinderConfigStore& store, bool all) {
    // Each identity is taken before its file is read: a file replaced in between is then read
    // once more next time, rather than its new version never.
    const std::string keyPath = sharedDirectory_ + std::string(Contract::keyFileName);
    const std::string configPath = sharedDirectory_ + std::string(Contract::configFileName);
    auto keyNow = fileSystem_->fileIdentity(keyPath);
    auto configNow = fileSystem_->fileIdentity(configPath);
    const bool readKey = all || keyNow != keyRead_;
    const bool readConfig = all || configNow != configRead_;
    if (readKey) {
        // A key file that has gone away leaves the empty key, so clicks no longer go out.
        auto key = fileSystem_->readFile(keyPath);
        if (!key && keyNow)
            log_.error("共享文件 %{public}s 读不了（不是普通文件，或超过大小上限），不用它",
                       {keyPath});
        keyLock_->set(std::move(key).value_or(""));
        keyRead_ = std::move(keyNow);
    }
    if (readConfig) {
        ConfigFileRead read =
            configFromFileText(fileSystem_->readFile(configPath), configNow.has_value());
        if (read.config)
            store.replace(std::move(*read.config));
        noteConfigRead(configPath, configNow, read);
        configRead_ = std::move(configNow);
    }
    return readKey || readConfig;
}

void FinderHostLink::recheckSharedFiles(const FinderConfigStore& store) {
    if (rereadCooling_) {
        rereadWanted_ = true;
        return;
    }
    if (!readSharedFiles(store, false))
        return;
    logReload();
    rereadCooling_ = true;
    std::weak_ptr<FinderHostLink> weakSelf = weak_from_this();
    mainQueue_->postAfter(rereadInterval, [weakSelf, store] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->rereadCooling_ = false;
        if (std::exchange(self->rereadWanted_, false))
            self->recheckSharedFiles(store);
    });
}

void FinderHostLink::noteConfigRead(const std::string& path,
                                    const std::optional<FileIdentity>& identity,
                                    const ConfigFileRead& read) {
    if (read.outcome != ConfigFileRead::Outcome::doesNotRead) {
        configToldAbout_.reset();
        return;
    }
    // Once for each version of the file: it is reread on every message of the host, and the
    // user can do nothing more about the same file.
    if (identity && configToldAbout_ == identity)
        return;
    configToldAbout_ = identity;
    log_.error("配置文件无法读取：%{public}s", {read.reason});
    AlertSpec alert;
    alert.messageText = displayableText(l_("配置文件无法读取"));
    alert.informativeText = displayableText(
        filledIn(l_("%s 无法读取：%s"), {path, read.reason}) + "\n\n" +
        l_("修复之前，菜单用的是上次读到的设置或默认设置。请打开“Korvane 设置”修复或重置它。"));
    alert.isWarning = true;
    alert.buttons = {displayableText(l_("好"))};
    // Not within the read: that may be the extension's start, or the handling of a message.
    mainQueue_->post([alerts = alerts_, alert] {
        alerts->activateIgnoringOtherApps();
        alerts->runModal(alert);
    });
}

void FinderHostLink::logReload() const {
    const auto keyBytes = keyLock_->read([](const std::string& key) { return key.size(); });
    log_.info("重读共享文件：密钥 %ld 字节", {static_cast<std::int64_t>(keyBytes)});
}

void FinderHostLink::start(const FinderConfigStore& store) {
    std::weak_ptr<FinderHostLink> weakSelf = weak_from_this();
    auto mainQueue = mainQueue_;
    auto screening = screening_;
    // Anyone on the bus can post here, as fast as the bus goes. Only what can matter reaches the
    // main thread: an answer the key vouches for, once per id, and of all the rest one message
    // at a time, which makes the link look at the files (and log a refusal) once for the lot.
    DistributedCenter::Screen screen = [screening, keyLock = keyLock_,
                                        clock = clock_](const std::optional<std::string>& object) {
        if (!object)
            return false;
        const auto message = Codec::decode(*object);
        if (message && message->kind == FinderMessage::Kind::ack) {
            const auto now = nowMsOf(*clock);
            if (!Signing::validate(*message, keyLock->get(), now, Signing::windowMs))
                return screening->seenAcks.update([&](auto& seen) {
                    return seen.admitStamped(message->id, message->timestampMs, now,
                                             Signing::windowMs);
                });
        }
        if (!screening->lookQueued.exchange(true))
            return true;
        if (!message ||
            Signing::validate(*message, keyLock->get(), nowMsOf(*clock), Signing::windowMs))
            screening->refusalsTurnedAway.fetch_add(1);
        return false;
    };
    observers_.push_back(center_->addScreenedObserver(
        Contract::eventNotificationName, std::move(screen),
        [weakSelf, mainQueue, store, screening](const std::optional<std::string>& object) {
            if (!object)
                return;
            mainQueue->post([weakSelf, store, screening, text = *object] {
                auto self = weakSelf.lock();
                const auto message = Codec::decode(text);
                // From here on another message may take the place this one held.
                if (!message || message->kind != FinderMessage::Kind::ack ||
                    Signing::validate(*message, self ? self->keyLock_->get() : std::string(),
                                      self ? self->nowMs() : 0, Signing::windowMs))
                    screening->lookQueued.store(false);
                if (self)
                    self->handleEvent(message, store);
            });
        }));
}

void FinderHostLink::handleEvent(const std::optional<FinderMessage>& message,
                                 const FinderConfigStore& store) {
    if (message && message->kind == FinderMessage::Kind::ack) {
        handleAck(*message, store);
        return;
    }
    // The host writes its files before it posts, so every message is a cue to look at them.
    // Anyone on the bus can post one, unsigned, as fast as the bus goes: a look examines the
    // files, and only a file whose identity changed since it was read is read again, at most
    // once per rereadInterval. A new file from the host always has a new identity, since it is
    // renamed into place.
    recheckSharedFiles(store);
    // A valid message of these kinds asks for nothing beyond the look.
    if (!message || !validates(*message))
        refuseMessage();
}

// The answer a click waits for is checked against the key in memory before any file is looked
// at, so its cost does not grow with the configuration. The files are looked at afterwards all
// the same: a key replaced since it was read may be the one the ack is sealed with, and a key
// file deleted counts from the next message whatever its kind.
void FinderHostLink::handleAck(const FinderMessage& ack, const FinderConfigStore& store) {
    const bool validAsRead = validates(ack);
    if (validAsRead)
        endWaitFor(ack.id);
    const bool reread = readSharedFiles(store, false);
    if (reread)
        logReload();
    if (validAsRead)
        return;
    if (reread && validates(ack)) {
        endWaitFor(ack.id);
        return;
    }
    refuseMessage();
}

void FinderHostLink::endWaitFor(const std::string& id) {
    // An ack for another click, or one that comes when nothing waits, changes nothing.
    if (!pendingAck_ || pendingAck_->id != id)
        return;
    cancelPendingAck();
    report(ClickOutcome::acknowledged);
}

bool FinderHostLink::validates(const FinderMessage& message) const {
    const auto key = keyLock_->get();
    return !Signing::validate(message, key, nowMs(), Signing::windowMs);
}

void FinderHostLink::refuseMessage() {
    // Without a key every message fails; that is the normal state before the host first runs,
    // not worth a line.
    if (!keyLock_->read([](const std::string& key) { return !key.empty(); }))
        return;
    // A flood of forgeries would otherwise be a flood of log writes on the main thread.
    if (refusalsQuiet_) {
        ++refusalsUnlogged_;
        return;
    }
    log_.error("丢弃一条验签不过的消息");
    refusalsQuiet_ = true;
    std::weak_ptr<FinderHostLink> weakSelf = weak_from_this();
    mainQueue_->postAfter(refusalLogInterval, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->refusalsQuiet_ = false;
        const auto unlogged = std::exchange(self->refusalsUnlogged_, 0) +
                              self->screening_->refusalsTurnedAway.exchange(0);
        if (unlogged > 0)
            self->log_.error("另有 %ld 条验签不过的消息已丢弃，未逐条记录", {unlogged});
    });
}

void FinderHostLink::sendClick(const FinderClickPayload& payload, const std::string& parentWindow) {
    const bool hasKey = keyLock_->read([](const std::string& key) { return !key.empty(); });
    const bool hostRuns = workspace_->runningApplicationCount(Contract::hostBundleID) != 0;
    if (!hasKey) {
        // A host that is not running writes its key as it starts. One that runs already would
        // not be started again, so a launch would change nothing and claim to have helped.
        if (!hostRuns) {
            launchHost();
            return;
        }
        log_.error("没有密钥，点击 %{public}s 没有发出：Korvane在运行，但共享目录中没有它的密钥",
                   {std::string(rawValue(payload.action))});
        presentAlert(l_("Korvane还没有准备好"),
                     l_("Korvane在运行，但还没有可用的密钥，这次点击没有发出。请稍后再试。"));
        report(ClickOutcome::noKey);
        return;
    }
    if (!hostRuns) {
        // A host that is not installed was not started either: its alert has said all there is,
        // and telling the user it was started for them would be untrue.
        if (const auto ended = startLaunch()) {
            report(*ended);
            return;
        }
        presentAlert(l_("Korvane刚才没有在运行"),
                     l_("已为你启动Korvane，请再点一次刚才的菜单项。"));
        return;
    }
    FinderMessage message(FinderMessage::Kind::click, payload, nowMs(),
                          FinderMenuKit::UUID::random().uuidString());
    std::string text;
    try {
        message.mac = Signing::mac(message, keyLock_->get());
        text = Codec::encode(message);
    } catch (const Codec::EncodeError&) {
        // A path that is not valid UTF-8 has no JSON form, and the message's text is JSON: there
        // is no faithful way to send it, so the click is refused, and the user told why. Any
        // other failure (memory) is no fault of the selection and is not reported as one.
        log_.error("无法编码点击消息 %{public}s（选中 %ld 项），已丢弃",
                   {std::string(rawValue(payload.action)),
                    static_cast<std::int64_t>(payload.selectedPaths.size())});
        presentAlert(l_("无法发送这次点击"),
                     l_("有选中项目的名称不是有效的UTF-8文本，无法发给Korvane。"));
        report(ClickOutcome::nothingToDo);
        return;
    }
    // The line is written once the request is on its way: a log write is a system call.
    if (parentWindow.empty())
        center_->post(Contract::requestNotificationName, text);
    else
        center_->postFromWindow(Contract::requestNotificationName, text, parentWindow);
    startAckTimer(message.id);
    log_.info("发送点击 %{public}s 选中 %ld 项",
              {std::string(rawValue(payload.action)),
               static_cast<std::int64_t>(payload.selectedPaths.size())});
}

void FinderHostLink::startAckTimer(const std::string& id) {
    // The click waited for before is over: its answer would be ignored from now on.
    if (cancelPendingAck())
        report(ClickOutcome::timedOut);
    std::weak_ptr<FinderHostLink> weakSelf = weak_from_this();
    // The time-out holds neither the link nor the queue it waits in. Cancelling it stops it only
    // until it has fired: its alert waits in the main queue behind jobs already there, and one of
    // those may be this click's acknowledgement. So the alert is shown only if the same click is
    // still waiting when its turn comes.
    auto timer = mainQueue_->postAfter(ackTimeout, [weakSelf, id] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->mainQueue_->post([weakSelf, id] {
            auto self = weakSelf.lock();
            if (!self || !self->pendingAck_ || self->pendingAck_->id != id)
                return;
            self->presentAlert(
                self->l_("Korvane没有响应"),
                self->l_("主程序正在运行但没有回应。请退出Korvane后重新打开，再试一次。"));
        });
    });
    pendingAck_ = PendingAck{id, std::move(timer)};
}

bool FinderHostLink::cancelPendingAck() {
    if (!pendingAck_)
        return false;
    if (pendingAck_->timer)
        pendingAck_->timer->cancel();
    pendingAck_.reset();
    return true;
}

std::optional<std::string> FinderHostLink::pendingAckID() const {
    if (!pendingAck_)
        return std::nullopt;
    return pendingAck_->id;
}

void FinderHostLink::launchHost() {
    if (const auto ended = startLaunch())
        report(*ended);
}

void FinderHostLink::observeClickOutcomes(std::function<void(ClickOutcome)> observer) {
    outcomeObserver_ = std::move(observer);
}

void FinderHostLink::report(ClickOutcome outcome) {
    if (outcomeObserver_)
        outcomeObserver_(outcome);
}

std::optional<ClickOutcome> FinderHostLink::startLaunch() {
    const std::map<std::string, std::string> environment = {
        {std::string(Contract::quietLaunchEnvironment), "1"}};
    const auto application = workspace_->urlForApplication(Contract::hostBundleID);
    if (!application) {
        presentAlert(l_("找不到Korvane"),
                     l_("访达扩展属于「Korvane」App，请确认它还在「应用程序」里。"));
        return ClickOutcome::refused;
    }
    // The completion runs on a platform thread: it touches only the logger there and hands the
    // alert and the outcome to the main thread.
    std::weak_ptr<FinderHostLink> weakSelf = weak_from_this();
    workspace_->openApplication(
        *application, environment,
        [weakSelf, log = log_, mainQueue = mainQueue_](std::optional<std::string> error) {
            if (error)
                log.error("拉起主程序失败：%{public}s", {*error});
            mainQueue->post([weakSelf, error = std::move(error)] {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                if (error)
                    self->presentAlert(self->l_("无法启动Korvane"), *error);
                self->report(error ? ClickOutcome::refused : ClickOutcome::launched);
            });
        });
    return std::nullopt;
}

void FinderHostLink::presentAlert(const std::string& title, const std::string& message) {
    // Every alert ends the wait for an acknowledgement; that click is over once the alert is.
    const bool endedWait = cancelPendingAck();
    AlertSpec alert;
    // A launch error's description may quote a path, and paths need not be UTF-8.
    alert.messageText = displayableText(title);
    alert.informativeText = displayableText(message);
    alert.isWarning = true;
    alert.buttons = {displayableText(l_("好"))};
    alerts_->activateIgnoringOtherApps();
    alerts_->runModal(alert);
    if (endedWait)
        report(ClickOutcome::timedOut);
}

// Seconds as a double, times 1000, truncated toward zero, as the host stamps its messages. A
// clock reading outside the 64-bit range (which only a broken clock gives) is pinned to it.
std::int64_t FinderHostLink::nowMs() const {
    return nowMsOf(*clock_);
}

std::int64_t FinderHostLink::nowMsOf(Clock& clock) {
    const double ms = std::trunc(clock.secondsSince1970() * 1000.0);
    if (std::isnan(ms))
        return 0;
    constexpr double kLimit = 9.2e18;
    if (ms >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (ms <= -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ms);
}

}  // namespace KorvaneFinderSync
