// SPDX-License-Identifier: MIT
// A click in the extension, in this process, until the reference host's acknowledgement has
// ended its wait, paired with the floor of that path: a bare Peer.Ping round trip to the host,
// measured in the same iterations. Once with the host's default configuration and once with a
// thousand applications configured, which must cost the click nothing.
//
// Each pair is two benchmarks, "clickToAck/<configuration>" and ".../floor", and the first also
// carries the floor and the ratio as counters, from the same interleaved iterations, and splits
// the click into the extension's own time and the time out on the bus and in the host. Both run
// on a bus of their own and need no desktop session.
#include <benchmark/benchmark.h>

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "bench/support/bench_table.h"
#include "bench/support/host_on_private_bus.h"
#include "finder_extension/platform/linux/glib_main_queue.h"
#include "finder_extension/platform/linux/linux_platform.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/terminal/menu_tree.h"
#include "finder_extension/terminal/terminal_alerts.h"
#include "finder_extension/terminal/terminal_event_flags.h"
#include "finder_extension/terminal/terminal_finder_controller.h"
#include "finder_extension/terminal/terminal_images.h"
#include "finder_extension/terminal/terminal_pasteboard.h"
#include "linux/glib_handles.h"
#include "linux/testing/private_session_bus.h"
#include "menu_kit/config/config_file.h"
#include "menu_kit/config/finder_menu_config.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace {

using namespace KorvaneFinderSync;
namespace Contract = FinderMenuKit::FinderMenuContract;
using Clock = std::chrono::steady_clock;

// A thousand applications, all in the menu, so that the registry of the menu clicked in is as
// long as the configuration.
std::string thousandApps() {
    auto config = FinderMenuKit::FinderMenuConfig::defaultConfiguration();
    config.setEnabled(true, FinderMenuKit::FinderActionID::openWith);
    for (int i = 0; i < 1000; ++i) {
        FinderMenuKit::ExternalApp app;
        app.id = FinderMenuKit::UUID::random();
        app.name = "Application " + std::to_string(i);
        app.bundleID = "com.example.application" + std::to_string(i);
        app.path = "/usr/bin/application-" + std::to_string(i);
        app.showsInMenu = true;
        app.showsOnToolbar = true;
        config.apps.push_back(app);
    }
    return FinderMenuKit::ConfigFile::write(config);
}

// The platform's center, noting when the click request leaves and when an answer comes back, so
// that a click's time splits into the extension's own work and the round trip through the bus
// and the host.
class TimedCenter final : public DistributedCenter {
  public:
    explicit TimedCenter(std::shared_ptr<DistributedCenter> center) : center_(std::move(center)) {}

    ObserverToken addObserver(
        std::string_view name,
        std::function<void(const std::optional<std::string>&)> handler) override {
        return center_->addObserver(
            name, [this, handler = std::move(handler)](const std::optional<std::string>& object) {
                answered_.store(Clock::now().time_since_epoch().count());
                handler(object);
            });
    }
    // The link screens its answers on the platform's reader thread; timed there, as they arrive.
    ObserverToken addScreenedObserver(
        std::string_view name, Screen screen,
        std::function<void(const std::optional<std::string>&)> handler) override {
        return center_->addScreenedObserver(
            name, std::move(screen),
            [this, handler = std::move(handler)](const std::optional<std::string>& object) {
                answered_.store(Clock::now().time_since_epoch().count());
                handler(object);
            });
    }
    void post(std::string_view name, const std::string& object) override {
        center_->post(name, object);
        posted = Clock::now();
    }

    Clock::time_point answered() const {
        return Clock::time_point(Clock::duration(answered_.load()));
    }

    Clock::time_point posted;

  private:
    std::shared_ptr<DistributedCenter> center_;
    // Written on the reader's thread; read on the main thread once the answer has ended the
    // click there.
    std::atomic<Clock::rep> answered_{0};
};

// The extension on the Linux platform beside a running host, with b.txt of the work folder
// selected; clicking its "unhide" entry leaves the host almost nothing to do after it answered.
class ExtensionBesideHost {
  public:
    explicit ExtensionBesideHost(const std::optional<std::string>& configText)
        : host_(configText),
          context_(g_main_context_new()),
          connection_(KorvaneLinux::Testing::PrivateSessionBus::shared().connect()) {
        const std::string file = host_.workFolder() + "/b.txt";
        std::ofstream(file) << "b";
        std::ofstream(host_.workFolder() + "/.hidden") << "b.txt\n";
        Platform platform = makeLinuxPlatform(connection_, context_);
        queue_ = std::static_pointer_cast<GLibMainQueue>(platform.mainQueue);
        center_ = std::make_shared<TimedCenter>(platform.distributedCenter);
        platform.distributedCenter = center_;
        platform.finderController =
            std::make_shared<TerminalFinderController>(std::vector{file}, std::nullopt);
        platform.pasteboard = std::make_shared<TerminalPasteboard>(nullptr);
        platform.eventFlags = std::make_shared<TerminalEventFlags>(false);
        platform.alerts = std::make_shared<TerminalAlerts>([this](const AlertSpec&) { ++alerts_; });
        platform.images = std::make_shared<TerminalImages>();
        delegate_ = std::make_unique<FinderSyncDelegate>(platform);
        delegate_->link()->observeClickOutcomes([this](ClickOutcome ended) { outcome_ = ended; });
        runPending();
        const auto menu = delegate_->renderMenu(0);
        // Titled in the language of the bench's environment: English, or the source text.
        std::shared_ptr<PlatformMenuItem> entry;
        for (const char* title : {"Unhide “b.txt”", "取消隐藏「b.txt」"}) {
            if (menu && !entry)
                entry = MenuTree::findByTitle(*menu->menu, title);
        }
        tag_ = entry ? entry->tag : 0;
    }
    ~ExtensionBesideHost() {
        delegate_.reset();
        runPending();
        queue_.reset();
        g_object_unref(connection_);
        g_main_context_unref(context_);
    }

    bool ready() const { return tag_ != 0; }
    std::size_t configuredApps() const { return delegate_->store().apps().size(); }

    struct Click {
        Clock::duration total;
        Clock::duration outside;  // from the request leaving to the answer's arrival
    };
    // One click, on the main thread as the platform delivers it, until the link says how it
    // ended; nothing when it was not acknowledged.
    std::optional<Click> click() {
        outcome_.reset();
        const auto started = Clock::now();
        delegate_->menuItemClicked(tag_);
        while (!outcome_)
            g_main_context_iteration(context_, TRUE);
        const auto ended = Clock::now();
        if (outcome_ != ClickOutcome::acknowledged || alerts_ > 0)
            return std::nullopt;
        return Click{ended - started, center_->answered() - center_->posted};
    }

    std::optional<Clock::duration> ping() {
        const auto started = Clock::now();
        const KorvaneLinux::GLibHandles::Variant reply(
            g_dbus_connection_call_sync(connection_, std::string(Contract::hostBundleID).c_str(),
                                        "/", "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
        if (!reply)
            return std::nullopt;
        return Clock::now() - started;
    }

  private:
    void runPending() {
        while (queue_ && queue_->pendingJobCount() > 0)
            g_main_context_iteration(context_, TRUE);
    }

    KorvaneBench::HostOnPrivateBus host_;
    GMainContext* context_;
    GDBusConnection* connection_;
    std::shared_ptr<GLibMainQueue> queue_;
    std::shared_ptr<TimedCenter> center_;
    std::unique_ptr<FinderSyncDelegate> delegate_;
    std::optional<ClickOutcome> outcome_;
    int alerts_ = 0;
    std::int64_t tag_ = 0;
};

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The click, timed by hand; the floor alongside, interleaved, as counters.
void clickToAck(benchmark::State& state, const std::optional<std::string>& configText) {
    ExtensionBesideHost extension(configText);
    if (!extension.ready()) {
        state.SkipWithError("the menu has no unhide entry");
        return;
    }
    state.counters["apps"] = static_cast<double>(extension.configuredApps());
    double clicks = 0;
    double outside = 0;
    double pings = 0;
    for (auto _ : state) {
        const auto clicked = extension.click();
        const auto pinged = extension.ping();
        if (!clicked || !pinged) {
            state.SkipWithError("a click was not acknowledged, or the host did not answer");
            return;
        }
        state.SetIterationTime(seconds(clicked->total));
        clicks += seconds(clicked->total);
        outside += seconds(clicked->outside);
        pings += seconds(*pinged);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_us"] = pings / n * 1e6;
    state.counters["ratio"] = pings > 0 ? clicks / pings : 0;
    // The part of a click spent in the extension itself, and the part out on the bus and in the
    // host, which the extension does not control.
    state.counters["extension_us"] = (clicks - outside) / n * 1e6;
    state.counters["busAndHost_us"] = outside / n * 1e6;
}

void peerPing(benchmark::State& state, const std::optional<std::string>& configText) {
    ExtensionBesideHost extension(configText);
    for (auto _ : state) {
        const auto pinged = extension.ping();
        if (!pinged) {
            state.SkipWithError("the host did not answer");
            return;
        }
        state.SetIterationTime(seconds(*pinged));
    }
}

const std::optional<std::string> kDefault;
const std::optional<std::string> kThousandApps = thousandApps();

BENCHMARK_CAPTURE(clickToAck, defaultConfig, kDefault)
    ->Name("clickToAck/defaultConfig")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(peerPing, defaultConfig, kDefault)
    ->Name("clickToAck/defaultConfig/floor")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(clickToAck, thousandApps, kThousandApps)
    ->Name("clickToAck/thousandApps")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(peerPing, thousandApps, kThousandApps)
    ->Name("clickToAck/thousandApps/floor")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

const bool kRows = [] {
    KvBench::addRow({"clickToAck/defaultConfig", "click → ack in process, host running",
                     "a bare Peer.Ping round trip to the host", "≤ 1.5×"});
    KvBench::addRow({"clickToAck/thousandApps", "click → ack with a 1000-app configuration",
                     "a bare Peer.Ping round trip to the host",
                     "≤ 1.5×, independent of the configuration's size"});
    return true;
}();

}  // namespace
