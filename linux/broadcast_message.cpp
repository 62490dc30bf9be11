// SPDX-License-Identifier: MIT
#include "linux/broadcast_message.h"

#include <string>

#include "linux/dbus_distributed_center.h"

namespace KorvaneLinux {

namespace {

// The details argument, a{sv}, holding only the parent window.
bool appendParentWindow(DBusMessageIter& arguments, const std::string& parentWindow) {
    // libdbus takes the address of a pointer to NUL-terminated text, hence the owned string and
    // the separate pointer variables.
    static const std::string key(DBusDistributedCenter::parentWindowKey);
    const char* keyValue = key.c_str();
    const char* windowValue = parentWindow.c_str();
    DBusMessageIter details;
    DBusMessageIter entry;
    DBusMessageIter value;
    // An array must be told the signature of its elements when it is opened; the dictionary entry
    // inside it takes none.
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &details)) {
        return false;
    }
    bool built = dbus_message_iter_open_container(&details, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    if (built) {
        built = dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &keyValue) &&
                dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT,
                                                 DBUS_TYPE_STRING_AS_STRING, &value);
        if (built) {
            built = dbus_message_iter_append_basic(&value, DBUS_TYPE_STRING, &windowValue);
            // The close stands before `&& built` so that it runs even when the append failed. With
            // the operands the other way round, a failure would skip the close and leave the
            // container open. The closes below follow the same pattern.
            built = dbus_message_iter_close_container(&entry, &value) && built;
        }
        built = dbus_message_iter_close_container(&details, &entry) && built;
    }
    return dbus_message_iter_close_container(&arguments, &details) && built;
}

}  // namespace

DBusMessage* newBroadcastMessage(std::string_view name, std::string_view object,
                                 std::string_view parentWindow) {
    using Center = DBusDistributedCenter;
    // Checked before anything is built, because libdbus requires string arguments to be valid
    // UTF-8 and treats a breach as a caller's error, not as a failure it reports.
    if (!Center::isText(name) || !Center::isText(object) || !Center::isText(parentWindow)) {
        return nullptr;
    }
    static const std::string interface(Center::interfaceName);
    static const std::string member(Center::memberName);
    static const std::string path(Center::objectPath);
    DBusMessage* message = dbus_message_new_signal(path.c_str(), interface.c_str(), member.c_str());
    if (message == nullptr) {
        return nullptr;
    }
    // A string_view need not end in a NUL, so both texts are copied before their pointers go to
    // libdbus.
    const std::string nameText(name);
    const std::string objectText(object);
    const char* nameValue = nameText.c_str();
    const char* objectValue = objectText.c_str();
    DBusMessageIter arguments;
    DBusMessageIter variant;
    dbus_message_iter_init_append(message, &arguments);
    // The arguments are the name as a plain string, then the object as a string inside a variant:
    // signature "sv".
    bool built = dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &nameValue) &&
                 dbus_message_iter_open_container(&arguments, DBUS_TYPE_VARIANT,
                                                  DBUS_TYPE_STRING_AS_STRING, &variant);
    if (built) {
        built = dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &objectValue);
        built = dbus_message_iter_close_container(&arguments, &variant) && built;
    }
    // Without a window there is no third argument at all, not an empty dictionary. The signature
    // is then "sv", and with a window "sva{sv}".
    if (built && !parentWindow.empty()) {
        built = appendParentWindow(arguments, std::string(parentWindow));
    }
    if (!built) {
        // A message whose building failed part of the way cannot be sent, so it is released here
        // and the caller gets nothing to unref.
        dbus_message_unref(message);
        return nullptr;
    }
    return message;
}

}  // namespace KorvaneLinux
