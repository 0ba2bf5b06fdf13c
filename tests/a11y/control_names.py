#!/usr/bin/python3
"""What a screen reader finds in the app: every control on the home pages and the settings
screens, in English and in Arabic, has a name, and in Arabic an Arabic one.

The app runs in a real window on a display of its own (Xvfb) and is read through the
accessibility bus (AT-SPI) by the same client library screen readers use, on a private
session bus (dbus-run-session; the script re-runs itself under one when there is none).

    control_names.py APP SOURCE_DIR [--dump]

--dump prints every control found instead of checking.
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

TIMEOUT = 90  # seconds for any one state to come; a busy machine is slow, a broken app is not
ARABIC_LETTER = re.compile("[\u0621-\u064a\u0671-\u06d3\ufb50-\ufdff\ufe70-\ufefc]")
# Tall enough that nothing on a settings screen is scrolled away: Qt reports only what is in
# view as visible.
WINDOW = "1280x3000"

# The home pages by their shortcut and the settings screens by their route.
HOME_PAGES = ["ctrl+1", "ctrl+2", "ctrl+3"]
SETTINGS_ROUTES = ["/Meals-Settings_Screen", "/General-Settings_Screen"]


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition, timeout=TIMEOUT, interval=0.2):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(interval)


def category_titles(source_dir):
    """The built-in categories' titles: English in both languages, like the data they name."""
    path = os.path.join(source_dir, "src/features/meals/data/models/dummy_data.cpp")
    with open(path, encoding="utf-8") as source:
        titles = re.findall(r'\{QStringLiteral\("c\d+"\),\s*QStringLiteral\("([^"]+)"\)', source.read())
    if not titles:
        fail(f"no category titles found in {path}")
    return set(titles)


def find_program(name, folders):
    for folder in folders:
        candidate = os.path.join(folder, name)
        if os.access(candidate, os.X_OK):
            return candidate
    found = shutil.which(name)
    if not found:
        fail(f"{name} not found (Debian package at-spi2-core)")
    return found


class Display:
    """Xvfb on the first free display number from :150 on (the window tests start theirs
    from :90). Chosen here rather than by Xvfb, which starts at :0, where a desktop or a
    stale socket of another X server may sit."""

    def __init__(self):
        for number in range(150, 200):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.name = f":{number}"
            self.process = subprocess.Popen(
                ["Xvfb", self.name, "-screen", "0", WINDOW + "x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline:
                owner = self._lock_owner(number)
                if owner is not None and owner != self.process.pid:
                    break  # another server won this number: ours exits
                if owner == self.process.pid and self._accepts(number):
                    return
                if self.process.poll() is not None:
                    break
                time.sleep(0.05)
            if self.process.poll() is None:
                self.process.terminate()
            # Taken meanwhile by another server: the next number.
        fail("Xvfb did not start")

    @staticmethod
    def _lock_owner(number):
        """The pid Xvfb wrote into its lock file before listening, or None while unwritten."""
        try:
            with open(f"/tmp/.X{number}-lock") as lock:
                return int(lock.read().strip())
        except (OSError, ValueError):
            return None

    @staticmethod
    def _accepts(number):
        """Whether the server listens: the socket file exists a moment before it does."""
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(f"/tmp/.X11-unix/X{number}")
            return True
        except OSError:
            return False
        finally:
            probe.close()

    def stop(self):
        self.process.terminate()
        self.process.wait()


def session_bus_has(name):
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.NameHasOwner", f"string:{name}"], capture_output=True, text=True)
    return reply.returncode == 0 and "boolean true" in reply.stdout


class Node:
    """One accessible object as read at one moment."""

    def __init__(self, role, name, description, states, path, box):
        self.role, self.name, self.description = role, name, description
        self.states, self.path, self.box = states, path, box

    def describe(self):
        x, y, w, h = self.box
        return f"{self.role} {self.name!r} at {x},{y} {w}x{h}: {' > '.join(self.path)}"


class Reader:
    """The app's accessibility tree, read through AT-SPI."""

    CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box", "text", "entry",
                     "password text", "link", "page tab", "spin button", "slider"}

    def __init__(self):
        import pyatspi  # imported late: it connects to the accessibility bus when imported
        self.pyatspi = pyatspi

    def application(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None

    def nodes(self, root):
        """Every object under `root` that is on the page now (visible, even if scrolled away)."""
        found = []
        pyatspi = self.pyatspi

        def walk(accessible, path):
            try:
                role = accessible.getRoleName()
                name = accessible.name or ""
                description = accessible.description or ""
                state = accessible.getState()
                states = {s for s in ("focusable", "visible", "showing")
                          if state.contains(getattr(pyatspi, "STATE_" + s.upper()))}
                try:
                    box = tuple(accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
                except NotImplementedError:
                    box = (0, 0, 0, 0)
                children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
            except Exception:
                return  # gone while being read: the next reading sees the new state
            here = path + [f"{role} {name!r}" if name else role]
            if "visible" not in states:
                return
            found.append(Node(role, name, description, states, here, box))
            for child in children:
                if child is not None:
                    walk(child, here)

        walk(root, [])
        return found

    def controls(self, root):
        return [n for n in self.nodes(root) if n.role in self.CONTROL_ROLES
                or (n.role == "list item" and "focusable" in n.states)]

    def settled(self, root, ready):
        """The controls once `ready(controls)` holds and two readings in a row agree."""
        last = None

        def same_twice():
            nonlocal last
            now = self.controls(root)
            key = [(n.role, n.name, n.box) for n in now]
            stable = last is not None and key == last and ready(now)
            last = key
            return now if stable else None

        return wait_for("the page to settle", same_twice, interval=0.4)


class App:
    def __init__(self, binary, display, home, language, arguments):
        env = dict(os.environ)
        env.pop("QT_QUICK_BACKEND", None)
        env.update({
            "DISPLAY": display.name, "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "PANTROVA_KEYRING": "off", "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
            "PANTROVA_DATA_DIR": os.path.join(home, "pantrova-" + language),
            "PANTROVA_CONFIG_FILE": os.path.join(home, f"settings-{language}.ini"),
            "PANTROVA_PROBE_HOST": "localhost",
            # Nothing answers: the pages are read as they are before any answer comes.
            "PANTROVA_GEMINI_BASE_URL": "http://127.0.0.1:9", "PANTROVA_WIKIPEDIA_EN_URL": "http://127.0.0.1:9",
            "PANTROVA_WIKIPEDIA_AR_URL": "http://127.0.0.1:9",
        })
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.env = env
        self.process = subprocess.Popen([binary, "--lang", language, "--size", WINDOW] + arguments, env=env)

    def key(self, keys):
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "AI Pantrova"],
                                env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        ids = window.stdout.split()
        if not ids:
            fail("the app's window is not on the display: " + window.stderr.strip())
        subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], env=self.env, check=True, timeout=TIMEOUT)
        subprocess.run(["xdotool", "key", "--clearmodifiers", keys], env=self.env, check=True, timeout=TIMEOUT)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def spoken_name(control):
    # Qt 6.4 keeps a password TextField's name off the bus; a screen reader then speaks its
    # description (the placeholder) instead.
    if control.role == "password text" and not control.name.strip():
        return control.description
    return control.name


def showing(controls):
    return [(n.role, n.name, n.box) for n in controls if "showing" in n.states]


def offences(controls, language, english_titles):
    found = []
    for control in controls:
        name = spoken_name(control)
        if not name.strip():
            found.append(("no name", control))
        elif language == "ar" and not ARABIC_LETTER.search(name) and name not in english_titles:
            found.append(("name not in Arabic", control))
    return found


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    dump = "--dump" in sys.argv
    if len(arguments) != 2:
        fail(__doc__)
    binary, source_dir = os.path.abspath(arguments[0]), arguments[1]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    titles = category_titles(source_dir)

    display = Display()
    os.environ["DISPLAY"] = display.name
    launcher = subprocess.Popen(
        [find_program("at-spi-bus-launcher", ["/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/at-spi2"]),
         "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    apps = []
    problems = {}  # (language, reason, control) -> the pages it is on: the drawer is on every one
    try:
        wait_for("the accessibility bus", lambda: session_bus_has("org.a11y.Bus"))
        reader = Reader()
        with tempfile.TemporaryDirectory(prefix="pantrova-a11y-") as home:
            for language in ("en", "ar"):
                # The home pages, one after the other by their shortcuts, in one window.
                screens = [(keys, []) for keys in HOME_PAGES] + [(route, ["--route", route]) for route in SETTINGS_ROUTES]
                app = None
                before = None
                for where, extra in screens:
                    if app is None or extra:
                        if app is not None:
                            app.stop()
                        app = App(binary, display, home, language, extra)
                        apps.append(app)
                        root = wait_for("the app on the accessibility bus",
                                        lambda: reader.application(app.process.pid))
                    if not extra:
                        app.key(where)
                    # Ready once controls show and, after a page change, others than
                    # before: the key has been taken and the page has slid in.
                    def ready(now):
                        shown = showing(now)
                        return shown and (extra or before is None or shown != before)

                    controls = reader.settled(root, ready)
                    before = showing(controls)
                    label = f"[{language}, {where}]"
                    if dump:
                        print(label)
                        for control in controls:
                            print("   ", control.describe())
                    for reason, control in offences(controls, language, titles):
                        problems.setdefault((language, reason, control.describe()), []).append(where)
                if app is not None:
                    app.stop()
    finally:
        for app in apps:
            app.stop()
        launcher.terminate()
        launcher.wait()
        display.stop()

    if problems and not dump:
        fail("controls a screen reader cannot name properly:\n" + "\n".join(
            f"[{language}, {', '.join(pages)}] {reason}: {control}"
            for (language, reason, control), pages in problems.items()))
    print("every control is named" if not dump else "")


if __name__ == "__main__":
    main()
