// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/src/testing/host_process.h"
#include "linux/dbus_distributed_center.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/messaging/finder_message.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost::Testing {

// The host as the extension meets it: a `korvane-host serve` process on a private bus, with its
// home in a temporary folder, and the test in the extension's place on the bus.
// Click ids are UUIDs, as the extension makes them; the host refuses any other.
inline const std::string kFirstClick = "C1000000-0000-4000-8000-000000000001";
inline const std::string kGoodClick = "C2000000-0000-4000-8000-000000000002";
inline const std::string kSentinelClick = "C3000000-0000-4000-8000-000000000003";

class ServeFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::map<std::string, std::string> environment() const;
    // Starts the host and waits for its hostReady; `key` is then the key it wrote.
    void startHost();

    // The events of `kind` that validate under the key now in the key file.
    std::vector<FinderMenuKit::FinderMessage> valid(FinderMenuKit::FinderMessage::Kind kind);
    bool waitForEvent(FinderMenuKit::FinderMessage::Kind kind,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether an ack for `id` came within `timeout`.
    bool waitForAck(const std::string& id, std::chrono::milliseconds timeout);
    void settle(std::chrono::milliseconds time);

    // The ids of the valid acknowledgements, in the order they arrived.
    std::vector<std::string> acknowledged();
    // A click of the test's own, posted last, into a folder of its own. The host answers
    // requests in the order they come and carries out their actions in that order, so once the
    // sentinel's answer and file are there, every request before it has been answered or
    // refused, and every action carried out.
    void postSentinelAndWait();

    // A click that asks for a new text file in `target`, `work` when empty.
    std::string newFileClick(const std::string& id, std::int64_t stampMs,
                             const std::string& sealingKey, const std::string& target = {});
    void post(const std::string& text);

    FinderMenuKit::Testing::TemporaryDirectory temp;
    KorvaneLinux::Testing::PrivateSessionBus bus;
    std::string shared;
    std::string work;
    GDBusConnection* connection = nullptr;
    std::unique_ptr<KorvaneLinux::DBusDistributedCenter> center;
    std::vector<std::string> events;
    std::unique_ptr<HostProcess> host;
    std::string key;
};

}  // namespace KorvaneHost::Testing
