// SPDX-License-Identifier: MIT
// Three processes post forgeries at the host as fast as the bus takes them, while the test clicks
// the way the extension does: one click, its ack, the next one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "host/src/request_listener.h"
#include "host/src/testing/serve_fixture.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/testing/file_text.h"
#include "menu_kit/text/uuid.h"

namespace KorvaneHost {
namespace {

using namespace std::chrono_literals;
using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Contract = FinderMenuKit::FinderMenuContract;
namespace Signing = FinderMenuKit::FinderMessageSigning;
using FinderMenuKit::Testing::readText;

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define KV_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define KV_SANITIZED_BUILD 1
#endif
#endif

#ifdef KV_SANITIZED_BUILD
// A sanitizer checks the host's reader access by access, and its allocations, which makes it
// slower than the bus and than flooders that post through uninstrumented GLib. In such a build
// the flood is shorter; the test looks for races and memory faults between the reader and the
// main thread under load.
constexpr long kMostPostsEach = 20'000;
#else
constexpr long kMostPostsEach = 2'000'000;
#endif
// Only a guard against a host that hangs: how soon a click is answered under flood depends on
// the machine, and is measured in bench/ (click_under_flood_bench). What this test holds the
// host to is that every click is answered and that forgeries do not go ahead of it.
constexpr auto kHangGuard = 60s;
constexpr int kValidClicks = 10;
constexpr int kFlooders = 3;
// The test stops the flooders once its clicks are done; these only bound them.
constexpr int kMostSeconds = 60;

// One hostile process, ended with SIGTERM, whose standard output is how many it posted.
class Flooder {
  public:
    Flooder(const std::string& address, const std::string& textFile) {
        std::vector<std::string> args{KV_BUS_FLOODER_PATH,
                                      address,
                                      std::string(Contract::requestNotificationName),
                                      textFile,
                                      std::to_string(kMostPostsEach),
                                      std::to_string(kMostSeconds)};
        std::vector<gchar*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        GError* error = nullptr;
        started_ =
            g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                     nullptr, nullptr, &pid_, nullptr, &out_, nullptr, &error);
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    ~Flooder() {
        if (started_) {
            stop();
        }
    }

    bool started() const { return started_; }

    long stop() {
        ::kill(pid_, SIGTERM);
        std::string printed;
        char c = 0;
        while (::read(out_, &c, 1) == 1) {
            printed.push_back(c);
        }
        ::close(out_);
        ::waitpid(pid_, nullptr, 0);
        g_spawn_close_pid(pid_);
        started_ = false;
        return printed.empty() ? -1 : std::stol(printed);
    }

  private:
    GPid pid_ = 0;
    int out_ = -1;
    bool started_ = false;
};

// The sum of N over the host's lines "refused N messages in the last 10 s: ...", and how many
// such lines there are.
struct Refusals {
    long messages = 0;
    int lines = 0;
};

Refusals refusalsIn(const std::string& log) {
    Refusals refusals;
    static const std::regex line("refused ([0-9]+) messages? in the last 10 s: ");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        refusals.messages += std::stol((*it)[1]);
        ++refusals.lines;
    }
    return refusals;
}

class RequestFloodTest : public Testing::ServeFixture {
  protected:
    // The ids of the authentic acks in the order they came, however long ago: on a slow machine
    // the first clicks' acks can be older than the signing window by the end of the test.
    std::vector<std::string> ackedIds() {
        std::vector<std::string> ids;
        const std::string currentKey = readText(shared + "finder-menu.key");
        for (const std::string& text : events) {
            auto message = Codec::decode(text);
            if (message && message->kind == FinderMessage::Kind::ack &&
                !Signing::validate(*message, currentKey, message->timestampMs, Signing::windowMs)) {
                ids.push_back(message->id);
            }
        }
        return ids;
    }

    // A click sealed with a key of the forger's own, with paths enough to be worth decoding and
    // few enough that the bus can hold all the flood a slow host has not read yet.
    std::string forgery() {
        FinderClickPayload payload;
        payload.action = FinderClickPayload::Action::del;
        payload.skipConfirmation = true;
        for (int i = 0; i < 20; ++i) {
            payload.selectedPaths.push_back(work + "/a file the forger wants gone " +
                                            std::to_string(i));
        }
        return Codec::encode(Signing::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, FinderMenuKit::currentTimeMs(),
                          FinderMenuKit::UUID::random().uuidString()),
            std::string(32, 'f')));
    }
};

TEST_F(RequestFloodTest, ValidClicksAreAcknowledgedWhileForgeriesFloodTheHost) {
    startHost();
    // Forgeries of three sorts: one in the extension's own layout, one in another layout, and
    // text that is not JSON at all.
    const std::string canonical = forgery();
    std::string reordered = canonical;
    reordered.insert(1, " ");
    const std::vector<std::string> texts = {canonical, reordered, std::string(1000, '{')};
    std::vector<std::unique_ptr<Flooder>> flooders;
    for (int i = 0; i < kFlooders; ++i) {
        const std::string file = temp.write("forgery-" + std::to_string(i), texts[i]);
        flooders.push_back(std::make_unique<Flooder>(bus.address(), file));
        ASSERT_TRUE(flooders.back()->started());
    }
    // The clicks are spread over a few seconds of flood, as a user's would be.
    settle(1s);
    std::vector<std::string> clicks;
    for (int i = 0; i < kValidClicks; ++i) {
        clicks.push_back(FinderMenuKit::UUID::random().uuidString());
        post(newFileClick(clicks.back(), FinderMenuKit::currentTimeMs(), key));
        ASSERT_TRUE(waitForAck(clicks.back(), kHangGuard)) << "click " << i << " starved";
        settle(300ms);
    }
    long posted = 0;
    for (auto& flooder : flooders) {
        posted += flooder->stop();
    }
    // Everything posted has reached the host once a click posted after it is answered.
    clicks.push_back(FinderMenuKit::UUID::random().uuidString());
    post(newFileClick(clicks.back(), FinderMenuKit::currentTimeMs(), key));
    ASSERT_TRUE(waitForAck(clicks.back(), kHangGuard));
    host.reset();  // the host writes what is left of its summary as it stops
    const std::string log = readText(temp / "host.log");

    // Each click answered once, in the order of the clicks, and each one decoded ahead of every
    // forgery that was waiting with it: at most the one the host had in hand went first.
    EXPECT_EQ(ackedIds(), clicks) << log;
    std::smatch precedence;
    ASSERT_TRUE(std::regex_search(log, precedence,
                                  std::regex("passed on ([0-9]+) sealed requests, each after at "
                                             "most ([0-9]+) unproven ones")))
        << log;
    EXPECT_EQ(std::stoul(precedence[1]), clicks.size()) << log;
    EXPECT_LE(std::stoul(precedence[2]), 1u) << log;
    EXPECT_GT(posted, 10'000) << "the flood was no flood";
    // The forgeries are counted in a few summary lines, not in a line each. The bus drops what it
    // cannot queue for a host that falls behind, so what reached the host can be less than what
    // was posted, never more.
    const Refusals refusals = refusalsIn(log);
    EXPECT_LE(refusals.messages, posted) << log;
    EXPECT_GT(refusals.messages, 10'000) << log;
    EXPECT_LT(refusals.lines * 1000, refusals.messages) << log;
    // What the host held for the flood stayed within its inbox.
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(log, peak,
                                  std::regex("held at most ([0-9]+) sealed \\(([0-9]+) bytes\\) "
                                             "and ([0-9]+) unproven \\(([0-9]+) bytes\\)")))
        << log;
    EXPECT_LE(std::stoul(peak[3]), RequestListener::unprovenLimits.count);
    EXPECT_LE(std::stoul(peak[4]), RequestListener::unprovenLimits.bytes);
    EXPECT_LE(std::stoul(peak[1]), static_cast<unsigned long>(kValidClicks + 1));
}

}  // namespace
}  // namespace KorvaneHost
