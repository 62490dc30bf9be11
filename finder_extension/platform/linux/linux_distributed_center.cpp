// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_distributed_center.h"

#include "linux/session_bus.h"

namespace KorvaneFinderSync {

namespace {

using Bus = KorvaneLinux::DBusDistributedCenter;

// An embedded zero byte makes the check fail, as does malformed UTF-8, because the length is
// passed explicitly; an empty text passes.
bool isText(std::string_view text) {
    return g_utf8_validate_len(text.data(), static_cast<gsize>(text.size()), nullptr);
}

}  // namespace

// Takes its own reference to the connection, which may be null: posts are then dropped and
// screened observers go to the base class. The context is kept as a bare pointer with no reference
// taken, so the caller must keep it alive.
LinuxDistributedCenter::LinuxDistributedCenter(GDBusConnection* connection,
                                               GMainContext* mainContext)
    : connection_(connection != nullptr ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr),
      mainContext_(mainContext),
      bus_(connection, mainContext) {}

LinuxDistributedCenter::~LinuxDistributedCenter() {
    // The reader threads go first, while the poster and the connection still exist.
    readers_.clear();
    poster_.reset();
    if (connection_ != nullptr)
        g_object_unref(connection_);
}

// On the reader path the handler is called straight after the screen, in the same callback on the
// reader's thread, so it must not count on running in the main context.
ObserverToken LinuxDistributedCenter::addScreenedObserver(
    std::string_view name, Screen screen,
    std::function<void(const std::optional<std::string>&)> handler) {
    if (connection_ != nullptr) {
        const auto address = KorvaneLinux::SessionBus::address();
        // The callback copies the screen and handler, since a failed start still needs the
        // originals for the fallback below. A missing address becomes a failed Result, so one
        // check covers both failures.
        auto reader =
            address ? KorvaneLinux::BroadcastReader::start(
                          *address, name,
                          [screen, handler](std::optional<std::string_view> text, std::string_view,
                                            KorvaneLinux::BroadcastReader::Answerer&) {
                              std::optional<std::string> object;
                              // A post without text reaches the screen as nullopt, distinct from
                              // one with an empty text.
                              if (text)
                                  object.emplace(*text);
                              if (screen(object))
                                  handler(object);
                          })
                    : KorvaneLinux::Result<std::unique_ptr<KorvaneLinux::BroadcastReader>>(
                          KorvaneLinux::Failure{address.reason()});
        if (reader) {
            readers_.push_back(std::move(reader).value());
            // A non-null placeholder: the reader belongs to readers_ and runs until the center is
            // destroyed.
            return std::make_shared<int>(0);
        }
    }
    return DistributedCenter::addScreenedObserver(name, std::move(screen), std::move(handler));
}

void LinuxDistributedCenter::post(std::string_view name, const std::string& object) {
    postFromWindow(name, object, {});
}

void LinuxDistributedCenter::postFromWindow(std::string_view name, const std::string& object,
                                            const std::string& parentWindow) {
    // What cannot travel as a bus string is not posted, as the shared center refuses it.
    if (connection_ == nullptr || !isText(name) || !isText(object))
        return;
    // Opened at the first post, so that a process that never posts (a menu) makes no more
    // connections to the bus than it did.
    if (!poster_ && !posterFailed_) {
        // A failed start is remembered and not tried again, so every later post goes through
        // GDBus.
        const auto address = KorvaneLinux::SessionBus::address();
        auto started = address
                           ? KorvaneLinux::BroadcastPoster::start(*address, mainContext_)
                           : KorvaneLinux::Result<std::unique_ptr<KorvaneLinux::BroadcastPoster>>(
                                 KorvaneLinux::Failure{address.reason()});
        if (started)
            poster_ = std::move(started).value();
        else
            posterFailed_ = true;
    }
    // A window that cannot be named on the bus only costs the dialog its place.
    const std::string window = isText(parentWindow) ? parentWindow : std::string();
    // A refused post falls through to GDBus, but the poster is kept and tried first again next
    // time.
    if (poster_ && poster_->post(name, object, window))
        return;
    // The null destination makes this a broadcast, and the null error pointer means a failure to
    // send goes unreported.
    g_dbus_connection_emit_signal(connection_, nullptr, std::string(Bus::objectPath).c_str(),
                                  std::string(Bus::interfaceName).c_str(),
                                  std::string(Bus::memberName).c_str(),
                                  Bus::arguments(name, object, window), nullptr);
}

}  // namespace KorvaneFinderSync
