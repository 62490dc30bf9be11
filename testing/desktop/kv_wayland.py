# SPDX-License-Identifier: MIT
"""A desktop test's keyboard, pointer and screen under mutter as a headless Wayland compositor.

No Wayland client may press keys for another or read the screen, so both go through the
compositor's own remote-desktop and screen-cast interfaces on the session bus: keys as keysyms
and the pointer at positions of a monitor's stream, which mutter sends through its seat like a
keyboard and mouse of its own, and each screenshot as the first frame of a screen cast of the
monitor, read from PipeWire.
"""

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gio, GLib, Gst  # noqa: E402

BUS_TIMEOUT_MS = 30000

# The keysyms of the key names the drivers use (as xdotool spells them).
KEYSYMS = {
    "Escape": 0xff1b, "Return": 0xff0d, "Down": 0xff54, "Up": 0xff52, "Tab": 0xff09,
    "Home": 0xff50, "End": 0xff57, "Menu": 0xff67, "space": 0x20,
    "shift": 0xffe1, "ctrl": 0xffe3, "alt": 0xffe9, "super": 0xffeb,
}
# The kernel's codes of the buttons that xdotool numbers 1 to 3.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}
KEYSYMS.update({"F%d" % n: 0xffbe + n - 1 for n in range(1, 13)})


def _keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1:
        return ord(name)
    raise ValueError("no keysym for the key " + repr(name))


class Mutter:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.session = self._call("org.gnome.Mutter.RemoteDesktop",
                                  "/org/gnome/Mutter/RemoteDesktop",
                                  "org.gnome.Mutter.RemoteDesktop", "CreateSession", None)[0]
        # The pointer goes to positions on a stream of the remote-desktop session's own screen
        # cast; nothing reads the stream.
        session_id = self._call("org.gnome.Mutter.RemoteDesktop", self.session,
                                "org.freedesktop.DBus.Properties", "Get",
                                GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session",
                                                      "SessionId")))[0]
        cast = self._call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                          "org.gnome.Mutter.ScreenCast", "CreateSession", GLib.Variant(
                              "(a{sv})", ({"remote-desktop-session-id":
                                           GLib.Variant("s", session_id)},)))[0]
        self.stream = self._call("org.gnome.Mutter.ScreenCast", cast,
                                 "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                                 GLib.Variant("(sa{sv})", ("", {})))[0]
        self._session_call("Start", None)
        Gst.init(None)

    def _call(self, name, path, interface, method, parameters):
        return self.bus.call_sync(name, path, interface, method, parameters, None,
                                  Gio.DBusCallFlags.NONE, BUS_TIMEOUT_MS, None).unpack()

    def _session_call(self, method, parameters):
        return self._call("org.gnome.Mutter.RemoteDesktop", self.session,
                          "org.gnome.Mutter.RemoteDesktop.Session", method, parameters)

    def _keysym(self, keysym, pressed):
        self._session_call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))

    def press(self, name):
        self._keysym(_keysym(name), True)

    def release(self, name):
        self._keysym(_keysym(name), False)

    def click(self, x, y, button):
        """A click of button (1 to 3) at a position of the monitor."""
        self._session_call("NotifyPointerMotionAbsolute",
                           GLib.Variant("(sdd)", (self.stream, float(x), float(y))))
        for pressed in (True, False):
            self._session_call("NotifyPointerButton",
                               GLib.Variant("(ib)", (BUTTONS[button], pressed)))

    def key(self, combination):
        """A key with its modifiers, as "shift+F10"."""
        names = combination.split("+")
        for name in names:
            self.press(name)
        for name in reversed(names):
            self.release(name)

    def screenshot(self, path, timeout=60):
        """The monitor's picture as a PNG file."""
        cast = self._call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                          "org.gnome.Mutter.ScreenCast", "CreateSession",
                          GLib.Variant("(a{sv})", ({},)))[0]
        stream = self._call("org.gnome.Mutter.ScreenCast", cast,
                            "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                            GLib.Variant("(sa{sv})", ("", {})))[0]
        node = []
        context = GLib.MainContext.default()
        subscription = self.bus.signal_subscribe(
            "org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.ScreenCast.Stream",
            "PipeWireStreamAdded", stream, None, Gio.DBusSignalFlags.NONE,
            lambda *args: node.append(args[5].unpack()[0]))
        try:
            self._call("org.gnome.Mutter.ScreenCast", cast, "org.gnome.Mutter.ScreenCast.Session",
                       "Start", None)
            deadline = GLib.get_monotonic_time() + timeout * 1000000
            while not node:
                if GLib.get_monotonic_time() > deadline:
                    raise RuntimeError("mutter announced no PipeWire stream of the screen")
                context.iteration(True)
            pipeline = Gst.parse_launch(
                "pipewiresrc path=%d always-copy=true num-buffers=1 ! videoconvert ! pngenc "
                "! filesink location=\"%s\"" % (node[0], path))
            pipeline.set_state(Gst.State.PLAYING)
            # The stream's frames come while this loop turns; EOS after the first.
            message = None
            while message is None and GLib.get_monotonic_time() < deadline:
                while context.pending():
                    context.iteration(False)
                message = pipeline.get_bus().timed_pop_filtered(
                    100 * Gst.MSECOND, Gst.MessageType.EOS | Gst.MessageType.ERROR)
            pipeline.set_state(Gst.State.NULL)
            if message is None or message.type != Gst.MessageType.EOS:
                if message is None:
                    raise RuntimeError("no frame of the screen: timed out")
                error, details = message.parse_error()
                raise RuntimeError("no frame of the screen: %s (%s)" % (error.message, details))
        finally:
            self.bus.signal_unsubscribe(subscription)
            try:
                self._call("org.gnome.Mutter.ScreenCast", cast,
                           "org.gnome.Mutter.ScreenCast.Session", "Stop", None)
            except GLib.Error:
                pass
