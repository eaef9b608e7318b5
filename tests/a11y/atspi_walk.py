"""Tallydesk's and KVinstal's windows as a screen reader such as Orca reads
them: through the AT-SPI registry, with keys pressed the way a user presses
them.

Run on a display and a session bus of its own (tests/a11y/atspi-walk starts
both). Every shown control that takes the focus must have a name; on each
page of the entry form a pass with Tab reads the name of every field it
lands on. Exit status 0 when all of it holds, 1 with the list otherwise.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# How long a program may take to show a window on a loaded machine. The walk
# waits for what it needs and goes on as soon as it is there.
PATIENCE = 60.0

KEYSYMS = {"Return": 0xFF0D, "Tab": 0xFF09, "F2": 0xFFBF, "F5": 0xFFC2, "Next": 0xFF56,
           "space": 0x20}

problems = []
announced = []
# The controls that announced getting the focus, newest last: what a screen
# reader follows.
focus_events = []


def on_focus(event):
    if event.detail1:
        focus_events.append(event.source)


def pump():
    while GLib.MainContext.default().iteration(False):
        pass


def press(key):
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[key], None, pyatspi.KEY_SYM)


def wait_for(what, find):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        pump()
        try:
            found = find()
        except GLib.GError:
            found = None  # an object went away while it was being read
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"not found through AT-SPI: {what}")


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def window(app, title):
    for w in windows(app):
        if w is not None and w.name.startswith(title):
            return w
    return None


def descendants(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child)


def shown_focusable(acc):
    states = acc.getState()
    return states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)


def check_names(where, win):
    """Every shown focusable control under `win` has a name."""
    seen = 0
    for acc in descendants(win):
        if not shown_focusable(acc):
            continue
        seen += 1
        if not acc.name.strip():
            problems.append(f"{where}: unnamed {acc.getRoleName()} (parent: "
                            f"{acc.parent.getRoleName() if acc.parent else '-'} "
                            f"{acc.parent.name if acc.parent else ''!r})")
    print(f"{where}: {seen} focusable controls")
    return seen


def next_focus():
    return wait_for("the focus after a key", lambda: focus_events[-1] if focus_events else None)


def key_then_focus(key):
    focus_events.clear()
    press(key)
    return next_focus()


def tab_pass(where, limit):
    """Tab from the focused control until the focus comes back to it, saying
    each control's name (and description) as a reader does on the focus
    event. The first party's box is ticked on the way, so that the appendix
    follows; a check's message is heard and confirmed."""
    heard = []
    first = current = next_focus()
    ticked = False
    for _ in range(limit):
        if current.name == "Opravit":
            # The error dialog: its message is what the reader says on the
            # focused "Opravit"; "Ignorovat" or "Potvrdit" goes on.
            announced.append(current.description)
            if not current.description.strip():
                problems.append(f"{where}: the error dialog says nothing")
            key_then_focus("Tab")
            current = key_then_focus("Return")
            continue
        description = current.description
        heard.append(current.name + (f" ({description})" if description else ""))
        if not current.name.strip():
            problems.append(f"{where}: Tab reached an unnamed {current.getRoleName()}")
        if current.getRoleName() == "check box" and not ticked:
            press("space")
            ticked = True
        current = key_then_focus("Tab")
        if current.path == first.path:
            break
    print(f"{where}, Tab by Tab: " + " | ".join(heard))


def selected_page(form):
    for acc in descendants(form):
        # Qt marks the tab of the shown page as the tab bar's focused one.
        states = acc.getState()
        if acc.getRoleName() == "page tab" and (states.contains(pyatspi.STATE_SELECTED)
                                                or states.contains(pyatspi.STATE_FOCUSED)):
            return acc.name
    return None


def activate(win):
    """Gives the window the keyboard, as a window manager does when a dialog
    over it closes. The virtual display has no window manager; a click on a
    free place of the window is what makes Qt ask for the focus there."""
    box = win.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + 40, box.y + box.height // 2, "b1c")
    wait_for("the window active", lambda: win.getState().contains(pyatspi.STATE_ACTIVE))


def start(cmd, cwd, env):
    # What the program says goes to a file, read if it ends on its own.
    log = open(os.path.join(env["HOME"], os.path.basename(cmd[0]) + ".log"), "w+b")
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, start_new_session=True,
                            stdout=log, stderr=subprocess.STDOUT)
    proc.log = log
    return proc


def stop(proc):
    if proc.poll() is not None:
        proc.log.seek(0)
        sys.stderr.write(proc.log.read().decode(errors="replace")[-4000:])
        problems.append(f"{proc.args[0]} ended by itself with status {proc.returncode}")
    else:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def start_tallydesk(program_dir, env):
    return start([os.path.join(program_dir, "Tallydesk"), "00999."], program_dir, env)


def main_window():
    """Tallydesk past its start-up dialog: the application and the main
    window, active."""
    app = wait_for("Tallydesk", lambda: application("Tallydesk"))
    # The information dialog that opens after the start, then the window.
    info = wait_for("the start-up dialog",
                    lambda: next((w for w in windows(app)
                                  if w is not None and w.getRoleName() == "dialog"), None))
    check_names("start-up dialog", info)
    press("Return")
    wait_for("the start-up dialog closed",
             lambda: not any(w is not None and w.getRoleName() == "dialog"
                             for w in windows(app)))
    main = wait_for("the main window", lambda: window(app, "Volby do Evropského parlamentu"))
    activate(main)
    return app, main


def walk_second_entry(program_dir, env):
    """"Kontrolní pořízení" (F5) over the record the entry form's walk stored:
    every control named, and a pass with Tab over its first page."""
    wait_for("the first Tallydesk gone", lambda: application("Tallydesk") is None)
    proc = start_tallydesk(program_dir, env)
    try:
        app, _ = main_window()
        focus_events.clear()
        press("F5")
        win = wait_for("the second entry", lambda: window(app, "Kontrolní pořízení"))
        tab_pass("second entry", 3 * check_names("second entry", win))
    finally:
        stop(proc)


def walk_tallydesk(tallydesk, kvtool, tmp, env):
    program_dir = os.path.join(tmp, "Volby")
    subprocess.run([kvtool, "demo", program_dir], check=True, stdout=subprocess.DEVNULL)
    # The program finds its precinct beside itself, as when it is installed.
    shutil.copy(tallydesk, program_dir)
    proc = start_tallydesk(program_dir, env)
    try:
        app, main = main_window()
        check_names("main window", main)
        focus_events.clear()
        press("F2")
        form = wait_for("the entry form", lambda: window(app, "Vstup dat za okrsek"))
        # PageDown walks the pages and comes back to the first one.
        seen = []
        while True:
            next_focus()
            page = selected_page(form)
            if page in seen or len(seen) > 4:
                break
            seen.append(page)
            count = check_names(f"entry form, {page}", form)
            tab_pass(f"entry form, {page}", 3 * count)
            focus_events.clear()
            press("Next")
        if len(seen) != 4:
            problems.append(f"entry form: pages reached by PageDown: {seen}")
        print("error dialog heard: " + " / ".join(sorted(set(announced))))
        # The empty totals of section II are reported; the reader must hear
        # the message and the field.
        if not any("Pole: " in text for text in announced):
            problems.append("entry form: no check message named its field")
    finally:
        stop(proc)
    return program_dir


def walk_kvinstal(package, env):
    focus_events.clear()
    proc = start([os.path.join(package, "KVinstal")], package, env)
    try:
        app = wait_for("KVinstal", lambda: application("KVinstal"))
        win = wait_for("KVinstal's window",
                       lambda: next((w for w in windows(app) if w is not None), None))
        activate(win)
        tab_pass("KVinstal", 3 * check_names("KVinstal", win))
    finally:
        stop(proc)


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: atspi_walk.py TALLYDESK KVTOOL PACKAGE_DIR")
    tallydesk, kvtool, package = (os.path.abspath(a) for a in sys.argv[1:])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    with tempfile.TemporaryDirectory() as tmp:
        # A runtime folder of its own: a Tallydesk the user runs holds the
        # single-instance lock in the usual one.
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        home = os.path.join(tmp, "home")
        os.mkdir(home)
        env = dict(env, XDG_RUNTIME_DIR=runtime, HOME=home,
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"))
        program_dir = walk_tallydesk(tallydesk, kvtool, tmp, env)
        walk_second_entry(program_dir, env)
        walk_kvinstal(package, env)
    if problems:
        print("\n".join(problems))
        return 1
    print("every focusable control has a name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
