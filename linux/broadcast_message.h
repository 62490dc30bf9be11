// SPDX-License-Identifier: MIT
#pragma once

#include <dbus/dbus.h>

#include <string_view>

namespace KorvaneLinux {

// A post as the bus daemon's library builds it: the same signal as DBusDistributedCenter::post
// sends, so that observers cannot tell the two apart, with the parent-window detail when
// `parentWindow` is not empty. Nothing when the name or the object cannot travel on the bus, or
// without memory; the caller unrefs it.
DBusMessage* newBroadcastMessage(std::string_view name, std::string_view object,
                                 std::string_view parentWindow = {});

}  // namespace KorvaneLinux
