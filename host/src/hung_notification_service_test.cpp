// SPDX-License-Identifier: MIT
// A notification service that takes calls and never answers them, on the host's bus: the actions
// that tell the user something are carried out in order and at once, and the service holds no
// more than one call of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/src/testing/held_notifications.h"
#include "host/src/testing/serve_fixture.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {
namespace {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
using FinderMenuKit::Testing::readText;
using Service = Testing::HeldNotifications;

const std::string kUnknownTypeClick = "D1000000-0000-4000-8000-000000000001";
const std::string kGoneFolderClick = "D2000000-0000-4000-8000-000000000002";
const std::string kHideClick = "D3000000-0000-4000-8000-000000000003";

class HungNotificationServiceTest : public Testing::ServeFixture {
  protected:
    void postClick(const std::string& id, const FinderClickPayload& payload) {
        post(FinderMenuKit::FinderMessageCodec::encode(FinderMenuKit::FinderMessageSigning::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, FinderMenuKit::currentTimeMs(), id),
            key)));
    }

    std::string hostLog() { return readText(temp / "host.log"); }
};

TEST_F(HungNotificationServiceTest, TwoRefusedClicksThenAHideAreCarriedOutInOrderAtOnce) {
    Service service(connection, Service::Capabilities::held);
    startHost();
    const std::string hidden = work + "/report.txt";
    FinderMenuKit::Testing::writeText(hidden, "");

    FinderClickPayload unknownType;
    unknownType.action = FinderClickPayload::Action::newFile;
    unknownType.itemID = FinderMenuKit::UUID::random();
    unknownType.targetPath = work;
    postClick(kUnknownTypeClick, unknownType);
    post(newFileClick(kGoneFolderClick, FinderMenuKit::currentTimeMs(), key, temp / "gone"));
    FinderClickPayload hide;
    hide.action = FinderClickPayload::Action::setHidden;
    hide.selectedPaths = {hidden};
    hide.targetPath = work;
    postClick(kHideClick, hide);

    ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(
        nullptr,
        [&] {
            return readText(work + "/.hidden") == "report.txt\n" &&
                   hostLog().find("hid 1 of 1 items") != std::string::npos;
        },
        10'000))
        << hostLog();
    // The first notice still waits for the service's first answer, which the host gives up on
    // only at its time-out: the Hide came within it, so nothing waited for the service.
    EXPECT_EQ(service.calls(), (std::vector<Service::Call>{{"GetCapabilities", "", ""}}));
    ASSERT_TRUE(waitForAck(kHideClick, std::chrono::seconds(10)));
    EXPECT_EQ(acknowledged(),
              (std::vector<std::string>{kUnknownTypeClick, kGoneFolderClick, kHideClick}));
    const std::string log = hostLog();
    const auto unknownTold = log.find("No File Was Created: This file type is no longer");
    const auto goneTold = log.find("No File Was Created: Could not create the file");
    ASSERT_NE(unknownTold, std::string::npos) << log;
    ASSERT_NE(goneTold, std::string::npos) << log;
    EXPECT_LT(unknownTold, goneTold);
    EXPECT_LT(goneTold, log.find("hid 1 of 1 items"));

    // Once the host has given up on the service's first answer, the newest notice of the kind
    // goes out, alone: the one before it was replaced while it waited.
    ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(
        nullptr, [&] { return !service.notices().empty(); }, 15'000))
        << hostLog();
    const auto notices = service.notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].summary, "No File Was Created");
    EXPECT_EQ(notices[0].body.find("Could not create the file"), 0u) << notices[0].body;
}

}  // namespace
}  // namespace KorvaneHost
