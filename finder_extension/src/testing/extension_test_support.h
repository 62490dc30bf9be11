// SPDX-License-Identifier: MIT
#pragma once

// Shared set-up for the extension's tests: a simulated platform, the delegate on it, and a
// stand-in for the host application that answers on the broadcast center.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finder_extension/platform/sim/sim_platform.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

namespace KorvaneFinderSync::Testing {

namespace Contract = FinderMenuKit::FinderMenuContract;

inline FileURL file(const std::string& path) {
    return FileURL::fromPath(path, false);
}
inline FileURL folder(const std::string& path) {
    return FileURL::fromPath(path, true);
}

inline const std::string kKey = "0123456789abcdef0123456789abcdef";

inline FinderMenuKit::ExternalApp app(const std::string& name, const std::string& path) {
    FinderMenuKit::ExternalApp app;
    app.id = FinderMenuKit::UUID::random();
    app.name = name;
    app.bundleID = "com.example." + name;
    app.path = path;
    app.showsInMenu = true;
    app.showsOnToolbar = true;
    return app;
}

// Every action on, so that a test sees every section the planner can make.
inline FinderMenuKit::FinderMenuConfig everythingEnabled() {
    auto config = FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    config.disabledActions.clear();
    return config;
}

class ExtensionFixture {
  public:
    Sim::SimPlatform sim;
    std::unique_ptr<FinderSyncDelegate> delegate;

    std::string sharedDirectory() const {
        return Contract::extensionSharedDirectory(Sim::SimPlatform::defaultHome);
    }
    void writeKey(const std::string& key) {
        sim.fileSystem->writeFile(sharedDirectory() + std::string(Contract::keyFileName), key);
    }
    void deleteKey() {
        sim.fileSystem->remove(sharedDirectory() + std::string(Contract::keyFileName));
    }
    void writeConfig(const FinderMenuKit::FinderMenuConfig& config) {
        writeConfigText(FinderMenuKit::ConfigFile::write(config));
    }
    void writeConfigText(const std::string& text) {
        sim.fileSystem->writeFile(sharedDirectory() + std::string(Contract::configFileName), text);
    }
    void installHost() {
        sim.workspace->install(std::string(Contract::hostBundleID),
                               folder("/Applications/Korvane.app"));
    }
    void setHostRunning(bool running) {
        sim.workspace->setRunningCount(std::string(Contract::hostBundleID), running ? 1 : 0);
    }
    // A host that is installed, running and holds the key.
    void prepareReachableHost() {
        installHost();
        setHostRunning(true);
        writeKey(kKey);
    }

    // Constructs the delegate and lets its start-up job run.
    FinderSyncDelegate& start() {
        delegate = std::make_unique<FinderSyncDelegate>(sim.platform());
        sim.mainQueue->runUntilIdle();
        return *delegate;
    }

    void select(std::vector<FileURL> urls) { sim.finderController->setSelection(std::move(urls)); }

    // The click requests posted so far, decoded.
    std::vector<FinderMenuKit::FinderMessage> requests() const {
        std::vector<FinderMenuKit::FinderMessage> messages;
        for (const auto& text : sim.distributedCenter->posted(Contract::requestNotificationName)) {
            if (auto message = FinderMenuKit::FinderMessageCodec::decode(text))
                messages.push_back(*message);
        }
        return messages;
    }

    // The text of a sealed message from the host application, stamped now unless told.
    std::string hostMessage(FinderMenuKit::FinderMessage::Kind kind, const std::string& id,
                            std::optional<std::int64_t> stampMs = std::nullopt,
                            const std::string& key = kKey) const {
        FinderMenuKit::FinderMessage message(kind, std::nullopt,
                                             stampMs.value_or(sim.clock->nowMs()), id);
        message = FinderMenuKit::FinderMessageSigning::sealed(message, key);
        return FinderMenuKit::FinderMessageCodec::encode(message);
    }
    // Posts a message from the host application and lets the extension handle it.
    void hostPosts(FinderMenuKit::FinderMessage::Kind kind, const std::string& id,
                   std::optional<std::int64_t> stampMs = std::nullopt,
                   const std::string& key = kKey) {
        hostPostsText(hostMessage(kind, id, stampMs, key));
    }
    void hostPostsText(const std::string& text) {
        sim.distributedCenter->post(Contract::eventNotificationName, text);
        sim.mainQueue->runUntilIdle();
    }

    std::vector<std::string> alertTitles() const {
        std::vector<std::string> titles;
        for (const auto& alert : sim.alerts->shown())
            titles.push_back(alert.messageText);
        return titles;
    }

    std::vector<std::string> logLines(std::string_view format) const {
        std::vector<std::string> lines;
        for (const auto& record : sim.logger->withFormat(format))
            lines.push_back(record.message);
        return lines;
    }

    // The first entry of `menu` (searched depth first) with this title.
    static std::shared_ptr<PlatformMenuItem> entry(const std::shared_ptr<PlatformMenu>& menu,
                                                   const std::string& title) {
        if (!menu)
            return nullptr;
        for (const auto& item : menu->items) {
            if (item->title == title)
                return item;
            if (auto inner = entry(item->submenu, title))
                return inner;
        }
        return nullptr;
    }
};

}  // namespace KorvaneFinderSync::Testing
