// The host as the extension meets it: a `korvane-host serve` process on a private bus, with its
// home in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "host/src/shared_files.h"
#include "host/src/testing/file_facts.h"
#include "host/src/testing/host_process.h"
#include "linux/dbus_distributed_center.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/testing/temporary_directory.h"

namespace KorvaneHost {
namespace {

using namespace std::chrono_literals;
using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Contract = FinderMenuKit::FinderMenuContract;
namespace Signing = FinderMenuKit::FinderMessageSigning;
using FinderMenuKit::Testing::readText;

// Click ids are UUIDs, as the extension makes them; the host refuses any other.
const std::string kFirstClick = "C1000000-0000-4000-8000-000000000001";
const std::string kGoodClick = "C2000000-0000-4000-8000-000000000002";
const std::string kSentinelClick = "C3000000-0000-4000-8000-000000000003";

class ServeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir((temp / "home").c_str(), 0755);
        ::mkdir(work.c_str(), 0755);
        connection = bus.connect();
        center = std::make_unique<KorvaneLinux::DBusDistributedCenter>(connection, nullptr);
        center->addObserver(Contract::eventNotificationName,
                            [this](const std::optional<std::string>& object) {
                                if (object) {
                                    events.push_back(*object);
                                }
                            });
        // The subscription is in place once the bus has answered a call made after it.
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    }

    void TearDown() override {
        host.reset();
        center.reset();
        g_object_unref(connection);
    }

    std::map<std::string, std::string> environment() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                {"KORVANE_HOME", temp / "korvane"},
                {"HOME", temp / "home"},
                {"PATH", "/usr/bin:/bin"},
                {"LANGUAGE", "en"},
                {"GSETTINGS_BACKEND", "memory"}};
    }

    void startHost() {
        host = std::make_unique<Testing::HostProcess>(
            std::vector<std::string>{KV_HOST_PATH, "serve"}, environment(), temp / "host.log");
        ASSERT_TRUE(waitForEvent(FinderMessage::Kind::hostReady)) << readText(temp / "host.log");
        key = readText(shared + "finder-menu.key");
    }

    // The events of `kind` that validate under the host's key.
    std::vector<FinderMessage> valid(FinderMessage::Kind kind) {
        std::vector<FinderMessage> found;
        const std::string currentKey = readText(shared + "finder-menu.key");
        for (const std::string& text : events) {
            auto message = Codec::decode(text);
            if (message && message->kind == kind &&
                !Signing::validate(*message, currentKey, FinderMenuKit::currentTimeMs(),
                                   Signing::windowMs)) {
                found.push_back(*message);
            }
        }
        return found;
    }

    bool waitForEvent(FinderMessage::Kind kind, std::chrono::milliseconds timeout = 10s) {
        return KorvaneLinux::Testing::iterateUntil(
            nullptr, [&] { return !valid(kind).empty(); }, static_cast<int>(timeout.count()));
    }

    // The ids of the valid acknowledgements, in the order they arrived.
    std::vector<std::string> acknowledged() {
        std::vector<std::string> ids;
        for (const auto& ack : valid(FinderMessage::Kind::ack))
            ids.push_back(ack.id);
        return ids;
    }

    // A click of the test's own, posted last, into a folder of its own. The host answers
    // requests in the order they come and carries out their actions in that order, so once
    // the sentinel's answer and file are there, every request before it has been answered or
    // refused, and every action carried out.
    void postSentinelAndWait() {
        const std::string folder = temp / "sentinel";
        ::mkdir(folder.c_str(), 0755);
        post(newFileClick(kSentinelClick, FinderMenuKit::currentTimeMs(), key, folder));
        ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(
            nullptr,
            [&] {
                const auto ids = acknowledged();
                return !ids.empty() && ids.back() == kSentinelClick &&
                       Testing::exists(folder + "/Untitled.txt");
            },
            10'000))
            << readText(temp / "host.log");
    }

    std::string newFileClick(const std::string& id, std::int64_t stampMs,
                             const std::string& sealingKey, const std::string& target = {}) {
        auto config = FinderMenuKit::ConfigFile::read(readText(shared + "finder-menu.json"));
        FinderClickPayload payload;
        payload.action = FinderClickPayload::Action::newFile;
        payload.itemID = config.newFileTypes.at(0).id;  // text
        payload.targetPath = target.empty() ? work : target;
        return Codec::encode(Signing::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, stampMs, id), sealingKey));
    }

    void post(const std::string& text) { center->post(Contract::requestNotificationName, text); }

    FinderMenuKit::Testing::TemporaryDirectory temp;
    KorvaneLinux::Testing::PrivateSessionBus bus;
    std::string shared = sharedDirectoryOf(temp / "korvane");
    std::string work = temp / "work";
    GDBusConnection* connection = nullptr;
    std::unique_ptr<KorvaneLinux::DBusDistributedCenter> center;
    std::vector<std::string> events;
    std::unique_ptr<Testing::HostProcess> host;
    std::string key;
};

TEST_F(ServeTest, StartsWithPrivateSharedFilesAndASecondInstanceStepsAside) {
    startHost();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(Testing::modeOf(shared + "finder-menu.key"), 0600u);
    EXPECT_EQ(Testing::modeOf(shared), 0700u);
    EXPECT_NO_THROW(FinderMenuKit::ConfigFile::read(readText(shared + "finder-menu.json")));

    Testing::HostProcess second({KV_HOST_PATH, "serve"}, environment(), temp / "second.log");
    EXPECT_EQ(second.wait(), 0);
    EXPECT_NE(readText(temp / "second.log").find("already running"), std::string::npos);
    EXPECT_EQ(readText(shared + "finder-menu.key"), key);
}

TEST_F(ServeTest, ASecondInstanceFromAQuietLaunchDoesNotTellTheUser) {
    startHost();
    // A notification service that answers no call: telling the user leaves a trace in the log.
    GVariant* owned = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_variant_unref(owned);

    auto quiet = environment();
    quiet["KV_FINDER_LAUNCH"] = "1";
    Testing::HostProcess second({KV_HOST_PATH, "serve"}, quiet, temp / "quiet.log");
    Testing::HostProcess third({KV_HOST_PATH, "serve"}, environment(), temp / "asked.log");
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(third.wait(), 0);
    EXPECT_NE(readText(temp / "quiet.log").find("already running"), std::string::npos);
    EXPECT_EQ(readText(temp / "quiet.log").find("notification"), std::string::npos);
    EXPECT_NE(readText(temp / "asked.log").find("notification was not shown"), std::string::npos);
}

TEST_F(ServeTest, AClickPostedTwiceIsAcknowledgedAndCarriedOutOnce) {
    startHost();
    const std::string click = newFileClick(kFirstClick, FinderMenuKit::currentTimeMs(), key);
    post(click);
    post(click);
    postSentinelAndWait();
    EXPECT_EQ(acknowledged(), (std::vector<std::string>{kFirstClick, kSentinelClick}));
    EXPECT_TRUE(Testing::exists(work + "/Untitled.txt"));
    EXPECT_FALSE(Testing::exists(work + "/Untitled 2.txt"));
}

TEST_F(ServeTest, ForgedAndStaleClicksAreNeitherAcknowledgedNorCarriedOut) {
    startHost();
    post(newFileClick("F0000000-0000-4000-8000-00000000F0F0", FinderMenuKit::currentTimeMs(),
                      std::string(32, 'k')));
    post(newFileClick("50000000-0000-4000-8000-000000005A1E",
                      FinderMenuKit::currentTimeMs() - 61'000, key));
    // A good click after them shows the host was listening all along.
    post(newFileClick(kGoodClick, FinderMenuKit::currentTimeMs(), key));
    postSentinelAndWait();
    EXPECT_EQ(acknowledged(), (std::vector<std::string>{kGoodClick, kSentinelClick}));
    EXPECT_TRUE(Testing::exists(work + "/Untitled.txt"));
    EXPECT_FALSE(Testing::exists(work + "/Untitled 2.txt"));
}

TEST_F(ServeTest, AConfigurationThatDoesNotReadIsLeftUntouched) {
    ASSERT_EQ(::mkdir((temp / "korvane").c_str(), 0700), 0);
    std::string path = shared;
    ASSERT_EQ(g_mkdir_with_parents(path.c_str(), 0700), 0);
    const std::string damaged = "{\"apps\": [{\"name\": \"half a docu";
    FinderMenuKit::Testing::writeText(shared + "finder-menu.json", damaged);

    host = std::make_unique<Testing::HostProcess>(std::vector<std::string>{KV_HOST_PATH, "serve"},
                                                  environment(), temp / "host.log");
    ASSERT_TRUE(waitForEvent(FinderMessage::Kind::hostReady)) << readText(temp / "host.log");
    EXPECT_EQ(readText(shared + "finder-menu.json"), damaged);
    EXPECT_NE(readText(temp / "host.log").find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace KorvaneHost
