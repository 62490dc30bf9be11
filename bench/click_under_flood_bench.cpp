// SPDX-License-Identifier: MIT
// A click posted at the reference host, the way the extension posts it, until the host's ack,
// while three processes post forgeries at it as fast as the bus takes them; its floor is the same
// click with no flood, in the same run. The extension waits three seconds for an ack, so the
// figure the user feels is how many clicks are answered within them ("withinPatience", the
// share of clicks): the flood test holds the host only to answering every click, and ahead of
// the forgeries, since how soon depends on the machine.
//
// The second row is a flood of large forgeries, then one click: the time from the first forgery
// to the click's ack, beside the same flood sent to a bus name nobody owns, which costs the bus
// daemon all the same and the host nothing. Their ratio is what the host adds to what the bus
// costs anyway, and the bus's writing of the flood to the host: it reads it once in both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/bench_table.h"
#include "bench/support/host_on_private_bus.h"
#include "linux/dbus_distributed_center.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/messaging/current_time.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/messaging/finder_message_codec.h"
#include "menu_kit/messaging/finder_message_signing.h"
#include "menu_kit/testing/temporary_directory.h"
#include "menu_kit/text/uuid.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMessage;
namespace Codec = FinderMenuKit::FinderMessageCodec;
namespace Contract = FinderMenuKit::FinderMenuContract;
namespace Signing = FinderMenuKit::FinderMessageSigning;

constexpr auto kPatience = 3s;
// A click not answered by then counts as this long; the flood test finds a host that hangs.
constexpr auto kGiveUp = 30s;
constexpr int kClicks = 10;
constexpr int kForgedRequests = 40;
constexpr std::size_t kForgedBytes = 8 * 1000 * 1000;
constexpr int kForgedFloods = 5;
constexpr char kNobodysName[] = "com.velbrook.korvane.nobody";

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A hostile process, stopped when this goes.
class Flooder {
  public:
    explicit Flooder(const std::string& textFile, long count = 100'000'000,
                     const char* destination = nullptr) {
        std::vector<std::string> args{KV_BUS_FLOODER_PATH,
                                      KorvaneLinux::Testing::PrivateSessionBus::shared().address(),
                                      std::string(Contract::requestNotificationName),
                                      textFile,
                                      std::to_string(count),
                                      "3600"};
        if (destination != nullptr)
            args.emplace_back(destination);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Flooder() {
        if (started_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Flooder(const Flooder&) = delete;
    Flooder& operator=(const Flooder&) = delete;

    bool started() const { return started_; }

    // Waits until it has posted all it was to post; true when it did.
    bool finish() {
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        started_ = false;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    pid_t pid_ = 0;
    bool started_ = false;
};

// The host, and the test's side of the bus in the extension's place.
class ClicksAtHost {
  public:
    ClicksAtHost()
        : context_(g_main_context_new()),
          connection_(KorvaneLinux::Testing::PrivateSessionBus::shared().connect()),
          center_(std::make_unique<KorvaneLinux::DBusDistributedCenter>(connection_, context_)) {
        const std::string shared = host_.sharedDirectory();
        key_ = readText(shared + std::string(Contract::keyFileName));
        const auto config = FinderMenuKit::ConfigFile::read(
            readText(shared + std::string(Contract::configFileName)));
        newFileType_ = config.newFileTypes.at(0).id;
        observer_ = center_->addObserver(
            Contract::eventNotificationName, [this](const std::optional<std::string>& text) {
                if (!text)
                    return;
                const auto message = Codec::decode(*text);
                if (message && message->kind == FinderMessage::Kind::ack &&
                    !Signing::validate(*message, key_, FinderMenuKit::currentTimeMs(),
                                       Signing::windowMs))
                    lastAck_ = message->id;
            });
    }
    ~ClicksAtHost() {
        observer_ = {};
        center_.reset();
        g_object_unref(connection_);
        g_main_context_unref(context_);
    }

    // Three sorts of forgery: the extension's layout under another key, another layout, and text
    // that is not JSON.
    std::vector<std::string> forgeries() const {
        FinderClickPayload payload;
        payload.action = FinderClickPayload::Action::del;
        payload.skipConfirmation = true;
        for (int i = 0; i < 20; ++i)
            payload.selectedPaths.push_back(host_.workFolder() + "/a file the forger wants gone " +
                                            std::to_string(i));
        const std::string canonical = Codec::encode(Signing::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, FinderMenuKit::currentTimeMs(),
                          FinderMenuKit::UUID::random().uuidString()),
            std::string(32, 'f')));
        std::string reordered = canonical;
        reordered.insert(1, " ");
        return {canonical, reordered, std::string(1000, '{')};
    }

    // A click of about `bytes` in the extension's layout, sealed with another key: the precheck
    // hashes every byte of it before it finds the code wrong.
    std::string largeForgery(std::size_t bytes) const {
        FinderClickPayload payload;
        payload.action = FinderClickPayload::Action::del;
        payload.skipConfirmation = true;
        constexpr std::size_t paths = 1000;
        for (std::size_t i = 0; i < paths; ++i)
            payload.selectedPaths.push_back(host_.workFolder() + "/" +
                                            std::string(bytes / paths, 'x'));
        return Codec::encode(Signing::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, FinderMenuKit::currentTimeMs(),
                          FinderMenuKit::UUID::random().uuidString()),
            std::string(32, 'f')));
    }

    // How long one click took to be answered, from `since` (the moment of posting when not
    // given); kGiveUp when it was not.
    Clock::duration click(std::optional<Clock::time_point> since = std::nullopt) {
        FinderClickPayload payload;
        payload.action = FinderClickPayload::Action::newFile;
        payload.itemID = newFileType_;
        payload.targetPath = host_.workFolder();
        const std::string id = FinderMenuKit::UUID::random().uuidString();
        const std::string text = Codec::encode(Signing::sealed(
            FinderMessage(FinderMessage::Kind::click, payload, FinderMenuKit::currentTimeMs(), id),
            key_));
        const auto started = since.value_or(Clock::now());
        center_->post(Contract::requestNotificationName, text);
        const bool answered = KorvaneLinux::Testing::iterateUntil(
            context_, [&] { return lastAck_ == id; },
            static_cast<int>(std::chrono::milliseconds(kGiveUp).count()));
        return answered ? Clock::now() - started : Clock::duration(kGiveUp);
    }

  private:
    KorvaneBench::HostOnPrivateBus host_;
    GMainContext* context_;
    GDBusConnection* connection_;
    std::unique_ptr<KorvaneLinux::DBusDistributedCenter> center_;
    KorvaneLinux::DBusDistributedCenter::ObserverToken observer_;
    std::string key_;
    std::optional<FinderMenuKit::UUID> newFileType_;
    std::string lastAck_;
};

void clicks(benchmark::State& state, bool flooded) {
    ClicksAtHost host;
    FinderMenuKit::Testing::TemporaryDirectory dir;
    std::vector<std::unique_ptr<Flooder>> flooders;
    if (flooded) {
        int n = 0;
        for (const std::string& forgery : host.forgeries()) {
            flooders.push_back(
                std::make_unique<Flooder>(dir.write("forgery-" + std::to_string(n++), forgery)));
            if (!flooders.back()->started()) {
                state.SkipWithError("cannot start a flooder");
                return;
            }
        }
        // The flood is under way, and the bus's queue to the host full of it.
        KorvaneLinux::Testing::iterateUntil(
            nullptr, [] { return false; }, 1000);
    }
    double within = 0;
    for (auto _ : state) {
        const auto took = host.click();
        within += took <= kPatience ? 1 : 0;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    state.counters["withinPatience"] = within / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(clicks, flooded, true)
    ->Name("clickUnderFlood")
    ->UseManualTime()
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clicks, quiet, false)
    ->Name("clickUnderFlood/floor")
    ->UseManualTime()
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);

// Each flood runs its course and the host has read it all by the time its click is answered, so
// the next one starts on an idle host.
void clickBehindForgedFlood(benchmark::State& state, bool atHost) {
    ClicksAtHost host;
    FinderMenuKit::Testing::TemporaryDirectory dir;
    const std::string forgery = dir.write("forgery", host.largeForgery(kForgedBytes));
    for (auto _ : state) {
        const auto started = Clock::now();
        Flooder flooder(forgery, kForgedRequests, atHost ? nullptr : kNobodysName);
        if (!flooder.started() || !flooder.finish()) {
            state.SkipWithError("the flooder did not post its flood");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(host.click(started)).count());
    }
}

BENCHMARK_CAPTURE(clickBehindForgedFlood, atHost, true)
    ->Name("clickBehindForgedFlood")
    ->UseManualTime()
    ->Iterations(kForgedFloods)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clickBehindForgedFlood, atNobody, false)
    ->Name("clickBehindForgedFlood/floor")
    ->UseManualTime()
    ->Iterations(kForgedFloods)
    ->Unit(benchmark::kMillisecond);

const bool kRows = [] {
    KvBench::addRow({"clickUnderFlood", "click → ack while three processes flood forgeries",
                     "the same click with no flood",
                     "withinPatience ≥ 0.9: nine clicks of ten within the extension's 3 s"});
    KvBench::addRow({"clickBehindForgedFlood",
                     "click → ack behind 40 forged 8 MB requests posted just before it",
                     "the same flood sent to a bus name nobody owns (the bus daemon's own cost)",
                     "within the extension's 3 s; ratio ≤ 3, as the bus also writes the flood "
                     "to the host"});
    return true;
}();

}  // namespace
