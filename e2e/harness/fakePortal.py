#!/usr/bin/python3
"""A desktop portal of our own for one launch: org.freedesktop.portal.Desktop with the FileChooser
interface, on the session bus it is given. A program started with GTK_USE_PORTAL=1 asks it where to
save; it answers in the order the test told it to.

Protocol (one JSON object a line):
  stdout: {"ready": true} once the name is ours, then {"request": {...}} for every call, as it arrives.
  stdin:  {"path": "/abs/path"} accepts the next dialog with that file, {"cancel": true} cancels it.
A call that arrives before its answer waits for it, as a user would take their time.
"""

import json
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_NAME = "org.freedesktop.portal.Desktop"
OBJECT_PATH = "/org/freedesktop/portal/desktop"
REQUEST_PREFIX = OBJECT_PATH + "/request/"

INTERFACES = Gio.DBusNodeInfo.new_for_xml(
    """
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.ProxyResolver">
    <method name="Lookup">
      <arg type="s" name="uri" direction="in"/>
      <arg type="as" name="proxies" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.NetworkMonitor">
    <method name="GetAvailable"><arg type="b" name="available" direction="out"/></method>
    <method name="GetMetered"><arg type="b" name="metered" direction="out"/></method>
    <method name="GetConnectivity"><arg type="u" name="connectivity" direction="out"/></method>
    <method name="GetStatus"><arg type="a{sv}" name="status" direction="out"/></method>
    <method name="CanReach">
      <arg type="s" name="hostname" direction="in"/>
      <arg type="u" name="port" direction="in"/>
      <arg type="b" name="reachable" direction="out"/>
    </method>
    <signal name="changed"/>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
    <signal name="Response">
      <arg type="u" name="response"/>
      <arg type="a{sv}" name="results"/>
    </signal>
  </interface>
</node>
"""
)
FILE_CHOOSER = INTERFACES.lookup_interface("org.freedesktop.portal.FileChooser")
REQUEST = INTERFACES.lookup_interface("org.freedesktop.portal.Request")
# GLib itself turns to the portal for proxies and the network state once GTK_USE_PORTAL is set: the
# machine's own answers (no proxy, fully connected) keep the program's networking as it is.
PROXY_RESOLVER = INTERFACES.lookup_interface("org.freedesktop.portal.ProxyResolver")
NETWORK_MONITOR = INTERFACES.lookup_interface("org.freedesktop.portal.NetworkMonitor")
NETWORK_ANSWERS = {
    "GetAvailable": GLib.Variant("(b)", (True,)),
    "GetMetered": GLib.Variant("(b)", (False,)),
    "GetConnectivity": GLib.Variant("(u)", (4,)),
    "GetStatus": GLib.Variant(
        "(a{sv})",
        ({"available": GLib.Variant("b", True), "metered": GLib.Variant("b", False), "connectivity": GLib.Variant("u", 4)},),
    ),
    "CanReach": GLib.Variant("(b)", (True,)),
}

answers = []  # what the test said, oldest first
waiting = []  # requests not answered yet, oldest first: (sender, handle, registration id)
connection = None
stdin_buffer = b""


def log(text):
    """A line of the portal's own log (stderr): the test's failure report shows it."""
    sys.stderr.write("%.3f fake portal: %s\n" % (GLib.get_monotonic_time() / 1e6, text))
    sys.stderr.flush()


def emit(record):
    sys.stdout.write(json.dumps(record, ensure_ascii=False) + "\n")
    sys.stdout.flush()


def plain_options(options):
    """The options as JSON: a byte string (the folder) as text, without its closing NUL."""
    record = {}
    for index in range(options.n_children()):
        entry = options.get_child_value(index)
        key = entry.get_child_value(0).get_string()
        value = entry.get_child_value(1).get_variant()
        if value.get_type_string() == "ay":
            record[key] = value.get_bytestring().decode("utf-8", "surrogateescape")
        else:
            record[key] = value.unpack()
    return record


def request_handle(sender, token):
    return REQUEST_PREFIX + sender.lstrip(":").replace(".", "_") + "/" + token


def answer_waiting():
    while answers and waiting:
        answer = answers.pop(0)
        sender, handle, registration = waiting.pop(0)
        # "uris" is in every answer, empty when cancelled, as the desktop's own portal sends it: GTK reads
        # the list without checking that it came, and a cancel without it crashed the program.
        if answer.get("cancel"):
            response, uris = 1, []
        else:
            response, uris = 0, [Gio.File.new_for_path(answer["path"]).get_uri()]
        results = {"uris": GLib.Variant("as", uris)}
        # The portal answers the caller alone, on the request's own object.
        log("Response %d to %s on %s" % (response, sender, handle))
        connection.emit_signal(
            sender,
            handle,
            "org.freedesktop.portal.Request",
            "Response",
            GLib.Variant("(ua{sv})", (response, results)),
        )
        connection.unregister_object(registration)


def on_request_call(_conn, sender, path, _iface, method, _params, invocation):
    log("Request.%s from %s on %s" % (method, sender, path))
    if method == "Close":
        for index, (_, handle, registration) in enumerate(waiting):
            if handle == path:
                del waiting[index]
                connection.unregister_object(registration)
                break
    invocation.return_value(None)


def on_chooser_call(_conn, sender, _path, _iface, method, params, invocation):
    parent_window = params.get_child_value(0).get_string()
    title = params.get_child_value(1).get_string()
    options = params.get_child_value(2)
    log("FileChooser.%s from %s" % (method, sender))
    if method != "SaveFile":
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotAllowed", "only saving is answered here")
        return
    record = plain_options(options)
    token = record.get("handle_token") or "t%d" % GLib.get_monotonic_time()
    handle = request_handle(sender, token)
    registration = connection.register_object(handle, REQUEST, on_request_call, None, None)
    emit(
        {
            "request": {
                "method": method,
                "parentWindow": parent_window,
                "title": title,
                "options": record,
            }
        }
    )
    invocation.return_value(GLib.Variant("(o)", (handle,)))
    waiting.append((sender, handle, registration))
    # The caller hears of the answer after the call's own reply, as from a real portal.
    GLib.idle_add(lambda: bool(answer_waiting()))


def on_proxy_call(_conn, sender, _path, _iface, method, params, invocation):
    log("ProxyResolver.%s %s from %s" % (method, params.unpack(), sender))
    invocation.return_value(GLib.Variant("(as)", (["direct://"],)))


def on_network_call(_conn, sender, _path, _iface, method, _params, invocation):
    log("NetworkMonitor.%s from %s" % (method, sender))
    invocation.return_value(NETWORK_ANSWERS[method])


def on_property(_conn, sender, _path, iface, name):
    log("%s.%s read by %s" % (iface, name, sender))
    return GLib.Variant("u", 3) if name == "version" else None


def on_stdin(fd, condition):
    global stdin_buffer
    if condition & GLib.IO_IN:
        chunk = os.read(fd, 65536)
        if chunk:
            stdin_buffer += chunk
            while b"\n" in stdin_buffer:
                line, stdin_buffer = stdin_buffer.split(b"\n", 1)
                if line.strip():
                    answers.append(json.loads(line))
            answer_waiting()
            return True
    loop.quit()  # the test has gone
    return False


def on_bus(conn, _name):
    global connection
    connection = conn
    conn.register_object(OBJECT_PATH, FILE_CHOOSER, on_chooser_call, on_property, None)
    conn.register_object(OBJECT_PATH, PROXY_RESOLVER, on_proxy_call, on_property, None)
    conn.register_object(OBJECT_PATH, NETWORK_MONITOR, on_network_call, on_property, None)


def on_name(_conn, _name):
    emit({"ready": True})


def on_name_lost(_conn, name):
    sys.stderr.write("fake portal: could not own %s on the session bus\n" % name)
    loop.quit()
    sys.exit(1)


loop = GLib.MainLoop()
GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_stdin)
Gio.bus_own_name(Gio.BusType.SESSION, BUS_NAME, Gio.BusNameOwnerFlags.DO_NOT_QUEUE, on_bus, on_name, on_name_lost)
loop.run()
