"""Asks the top-level X window named by argv[1] to close, as a window manager does when its close
button is clicked: a WM_DELETE_WINDOW message. Prints nothing; exits 1 when no such window shows."""
import sys

from Xlib import X, display, protocol


def main(title):
    screen = display.Display()
    root = screen.screen().root
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    for window in root.query_tree().children:
        if window.get_wm_name() == title and window.get_attributes().map_state == X.IsViewable:
            message = protocol.event.ClientMessage(
                window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])
            )
            window.send_event(message, event_mask=X.NoEventMask)
            screen.flush()
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
