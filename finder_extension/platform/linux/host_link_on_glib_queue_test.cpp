// SPDX-License-Identifier: MIT
// The host link's wait for an acknowledgement on the real GLib main queue, where a time-out that
// has fired queues its alert behind jobs already waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "finder_extension/platform/linux/glib_main_queue.h"
#include "finder_extension/platform/sim/sim_platform.h"
#include "finder_extension/src/finder_config_store.h"
#include "finder_extension/src/finder_host_link.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"

namespace KorvaneFinderSync {
namespace {

namespace Contract = FinderMenuKit::FinderMenuContract;
using FinderMenuKit::FinderMessage;
using namespace std::chrono_literals;

const std::string kKey = "0123456789abcdef0123456789abcdef";

// Simulated services around a real main queue on a context of the test's own, which the test
// iterates by hand, one dispatch at a time where it matters.
class HostLinkOnGLibQueueTest : public ::testing::Test {
  protected:
    HostLinkOnGLibQueueTest()
        : context_(g_main_context_new()),
          queue_(std::make_shared<GLibMainQueue>(context_)),
          clock_(std::make_shared<Sim::SimClock>()),
          fileSystem_(std::make_shared<Sim::SimFileSystem>(Sim::SimPlatform::defaultHome)),
          workspace_(std::make_shared<Sim::SimWorkspace>(queue_)),
          center_(std::make_shared<Sim::SimDistributedCenter>(queue_)),
          alerts_(std::make_shared<Sim::SimAlerts>()),
          store_(FinderMenuKit::FinderMenuConfig::defaultConfiguration()) {
        Platform platform;
        platform.mainQueue = queue_;
        platform.clock = clock_;
        platform.fileSystem = fileSystem_;
        platform.workspace = workspace_;
        platform.distributedCenter = center_;
        platform.alerts = alerts_;
        platform.localization = std::make_shared<Sim::SimLocalization>();
        platform.logger = std::make_shared<Sim::SimLogger>();
        fileSystem_->writeFile(Contract::extensionSharedDirectory(Sim::SimPlatform::defaultHome) +
                                   std::string(Contract::keyFileName),
                               kKey);
        workspace_->install(std::string(Contract::hostBundleID),
                            FileURL::fromPath("/Applications/Korvane.app", true));
        workspace_->setRunningCount(std::string(Contract::hostBundleID), 1);
        link_ = std::make_shared<FinderHostLink>(platform);
        link_->reloadSharedFiles(store_);
        queue_->post([this] { link_->start(store_); });
        runUntilIdle();
    }
    ~HostLinkOnGLibQueueTest() override {
        link_.reset();
        queue_.reset();
        g_main_context_unref(context_);
    }

    void runUntilIdle() {
        while (queue_->pendingJobCount() > 0)
            g_main_context_iteration(context_, FALSE);
    }

    std::string ackFor(const std::string& id) const {
        FinderMessage ack(FinderMessage::Kind::ack, std::nullopt, clock_->nowMs(), id);
        return FinderMenuKit::FinderMessageCodec::encode(
            FinderMenuKit::FinderMessageSigning::sealed(ack, kKey));
    }

    GMainContext* context_;
    std::shared_ptr<GLibMainQueue> queue_;
    std::shared_ptr<Sim::SimClock> clock_;
    std::shared_ptr<Sim::SimFileSystem> fileSystem_;
    std::shared_ptr<Sim::SimWorkspace> workspace_;
    std::shared_ptr<Sim::SimDistributedCenter> center_;
    std::shared_ptr<Sim::SimAlerts> alerts_;
    FinderConfigStore store_;
    std::shared_ptr<FinderHostLink> link_;
};

TEST_F(HostLinkOnGLibQueueTest, AnAckHandledAfterTheTimeOutFiredButBeforeItsAlertRanIsNoTimeOut) {
    // Each outcome with the number of jobs waiting in the queue when it came.
    std::vector<std::pair<ClickOutcome, std::size_t>> reported;
    link_->observeClickOutcomes([&](ClickOutcome outcome) {
        reported.push_back({outcome, queue_->pendingJobCount()});
    });
    const auto clicked = std::chrono::steady_clock::now();
    FinderMenuKit::FinderClickPayload payload;
    payload.action = FinderMenuKit::FinderClickPayload::Action::del;
    payload.selectedPaths = {"/w/a.txt"};
    queue_->post([&] { link_->sendClick(payload); });
    runUntilIdle();
    const auto id = link_->pendingAckID();
    ASSERT_TRUE(id);

    // The ack arrives: one dispatch runs its delivery, which queues its handling.
    center_->post(Contract::eventNotificationName, ackFor(*id));
    g_main_context_iteration(context_, FALSE);
    ASSERT_EQ(queue_->pendingJobCount(), 1u);
    // The main thread is held up past the time-out, so the timer and the queue are due together;
    // the timer, the older source, is dispatched first and queues its alert behind the handling.
    std::this_thread::sleep_until(clicked + FinderHostLink::ackTimeout + 100ms);
    runUntilIdle();

    EXPECT_TRUE(alerts_->shown().empty());
    const std::vector<std::pair<ClickOutcome, std::size_t>> expected = {
        {ClickOutcome::acknowledged, 1u}};  // the alert job was waiting behind the ack
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(link_->pendingAckID(), std::nullopt);
}

}  // namespace
}  // namespace KorvaneFinderSync
