#include "finder_extension/platform/linux/linux_distributed_center.h"

namespace KorvaneFinderSync {

namespace {

using Bus = KorvaneLinux::DBusDistributedCenter;

bool isText(std::string_view text) {
    return g_utf8_validate_len(text.data(), static_cast<gsize>(text.size()), nullptr);
}

}  // namespace

LinuxDistributedCenter::LinuxDistributedCenter(GDBusConnection* connection,
                                               GMainContext* mainContext)
    : connection_(connection != nullptr ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr),
      bus_(connection, mainContext) {}

LinuxDistributedCenter::~LinuxDistributedCenter() {
    if (connection_ != nullptr)
        g_object_unref(connection_);
}

void LinuxDistributedCenter::post(std::string_view name, const std::string& object) {
    // What cannot travel as a bus string is not posted, as the shared center refuses it.
    if (connection_ == nullptr || !isText(name) || !isText(object))
        return;
    g_dbus_connection_emit_signal(
        connection_, nullptr, std::string(Bus::objectPath).c_str(),
        std::string(Bus::interfaceName).c_str(), std::string(Bus::memberName).c_str(),
        g_variant_new("(sv)", std::string(name).c_str(), g_variant_new_string(object.c_str())),
        nullptr);
}

}  // namespace KorvaneFinderSync
