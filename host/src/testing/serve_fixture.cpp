// SPDX-License-Identifier: MIT
#include "host/src/testing/serve_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "host/shared_state/shared_files.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/testing/file_text.h"

namespace KorvaneHost::Testing {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Contract = FinderMenuKit::FinderMenuContract;
namespace Signing = FinderMenuKit::FinderMessageSigning;
using FinderMenuKit::Testing::readText;

void ServeFixture::SetUp() {
    shared = sharedDirectoryOf(temp / "korvane");
    work = temp / "work";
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
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply != nullptr) {
        g_variant_unref(reply);
    }
}

void ServeFixture::TearDown() {
    host.reset();
    center.reset();
    g_object_unref(connection);
}

std::map<std::string, std::string> ServeFixture::environment() const {
    std::map<std::string, std::string> environment{
        {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
        {"KORVANE_HOME", temp / "korvane"},
        {"HOME", temp / "home"},
        {"PATH", "/usr/bin:/bin"},
        {"LC_ALL", "en_US.UTF-8"},
        {"GSETTINGS_BACKEND", "memory"},
        {"GIO_USE_VFS", "local"},
        {"GIO_USE_VOLUME_MONITOR", "unix"},
        // A GLib critical in the host is a fault, and stops it here.
        {"G_DEBUG", "fatal-criticals"}};
    // A sanitizer's report in the host fails the test as one in the test itself would, and
    // GIO's modules stay out of the host when they are kept out of the test.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "GIO_MODULE_DIR"}) {
        if (const char* value = std::getenv(name)) {
            environment[name] = value;
        }
    }
    return environment;
}

void ServeFixture::startHost() {
    host = std::make_unique<HostProcess>(std::vector<std::string>{KV_HOST_PATH, "serve"},
                                         environment(), temp / "host.log");
    ASSERT_TRUE(waitForEvent(FinderMessage::Kind::hostReady)) << readText(temp / "host.log");
    key = readText(shared + "finder-menu.key");
}

std::vector<FinderMessage> ServeFixture::valid(FinderMessage::Kind kind) {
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

bool ServeFixture::waitForEvent(FinderMessage::Kind kind, std::chrono::milliseconds timeout) {
    return KorvaneLinux::Testing::iterateUntil(
        nullptr, [&] { return !valid(kind).empty(); }, static_cast<int>(timeout.count()));
}

bool ServeFixture::waitForAck(const std::string& id, std::chrono::milliseconds timeout) {
    return KorvaneLinux::Testing::iterateUntil(
        nullptr,
        [&] {
            for (const FinderMessage& ack : valid(FinderMessage::Kind::ack)) {
                if (ack.id == id) {
                    return true;
                }
            }
            return false;
        },
        static_cast<int>(timeout.count()));
}

void ServeFixture::settle(std::chrono::milliseconds time) {
    KorvaneLinux::Testing::iterateUntil(
        nullptr, [] { return false; }, static_cast<int>(time.count()));
}

std::vector<std::string> ServeFixture::acknowledged() {
    std::vector<std::string> ids;
    for (const auto& ack : valid(FinderMessage::Kind::ack))
        ids.push_back(ack.id);
    return ids;
}

void ServeFixture::postSentinelAndWait() {
    const std::string folder = temp / "sentinel";
    ::mkdir(folder.c_str(), 0755);
    post(newFileClick(kSentinelClick, FinderMenuKit::currentTimeMs(), key, folder));
    ASSERT_TRUE(KorvaneLinux::Testing::iterateUntil(
        nullptr,
        [&] {
            const auto ids = acknowledged();
            return !ids.empty() && ids.back() == kSentinelClick &&
                   ::access((folder + "/Untitled.txt").c_str(), F_OK) == 0;
        },
        10'000))
        << readText(temp / "host.log");
}

std::string ServeFixture::newFileClick(const std::string& id, std::int64_t stampMs,
                                       const std::string& sealingKey, const std::string& target) {
    auto config = FinderMenuKit::ConfigFile::read(readText(shared + "finder-menu.json"));
    FinderClickPayload payload;
    payload.action = FinderClickPayload::Action::newFile;
    payload.itemID = config.newFileTypes.at(0).id;  // text
    payload.targetPath = target.empty() ? work : target;
    return Codec::encode(Signing::sealed(
        FinderMessage(FinderMessage::Kind::click, payload, stampMs, id), sealingKey));
}

void ServeFixture::post(const std::string& text) {
    center->post(Contract::requestNotificationName, text);
}

}  // namespace KorvaneHost::Testing
