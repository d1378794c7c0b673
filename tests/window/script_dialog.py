"""Waits up to argv[1] seconds for a dialog of the program's window (a viewable top-level X window
transient for another) and prints its title. With argv[2], types that answer into it and presses
Enter, as a person would; without, closes it as its close button does (WM_DELETE_WINDOW). Then waits
as long again for the dialog to go: a WebDriver command sent while it is still open would have the
driver dismiss the page's prompt itself, racing the answer. Exits 3 when no dialog shows in that
time, 2 when it does not go (1 is Python's own, on an error)."""
import subprocess
import sys
import time

from Xlib import X, Xatom, display, error, protocol

NO_DIALOG = 3


def find_dialog(screen):
    for window in screen.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state == X.IsViewable and window.get_wm_transient_for() is not None:
                return window
        except (error.BadWindow, error.BadDrawable):
            continue  # gone since the tree was read, as a dialog being closed
    return None


def title_of(screen, window):
    name = window.get_full_property(screen.intern_atom("_NET_WM_NAME"), screen.intern_atom("UTF8_STRING"))
    if name is not None:
        return bytes(name.value).decode("utf-8")
    name = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
    return "" if name is None else bytes(name.value).decode("latin-1")


def main(seconds, answer):
    screen = display.Display()
    deadline = time.monotonic() + seconds
    while (dialog := find_dialog(screen)) is None:
        if time.monotonic() > deadline:
            return NO_DIALOG
        time.sleep(0.1)
    print(title_of(screen, dialog))
    if answer is not None:
        typed = ["xdotool", "windowfocus", "--sync", str(dialog.id), "type", "--delay", "20", answer]
        subprocess.run(typed, check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
    else:
        message = protocol.event.ClientMessage(
            window=dialog,
            client_type=screen.intern_atom("WM_PROTOCOLS"),
            data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        dialog.send_event(message, event_mask=X.NoEventMask)
        screen.flush()
    deadline = time.monotonic() + seconds
    while find_dialog(screen) is not None:
        if time.monotonic() > deadline:
            sys.stderr.write("the dialog is still open\n")
            return 2
        time.sleep(0.1)
    return 0


if __name__ == "__main__":
    sys.exit(main(float(sys.argv[1]), sys.argv[2] if len(sys.argv) > 2 else None))
