"""Reads the X clipboard as a PNG image, as a program the user pastes into would, and writes it to the
file argv[1]. Prints nothing; exits 1 when the clipboard holds no PNG image."""
import signal
import sys

from Xlib import X, display

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_clipboard(screen, window, target):
    clipboard = screen.intern_atom("CLIPBOARD")
    incr = screen.intern_atom("INCR")
    landing = screen.intern_atom("PELORIN_TEST_CLIPBOARD")
    if screen.get_selection_owner(clipboard) == X.NONE:
        return None
    window.convert_selection(clipboard, target, landing, X.CurrentTime)
    screen.flush()
    while True:
        event = screen.next_event()
        if event.type == X.SelectionNotify:
            break
    if event.property == X.NONE:
        return None
    reply = window.get_full_property(landing, X.AnyPropertyType)
    window.delete_property(landing)
    screen.flush()
    if reply.property_type != incr:
        return bytes(reply.value)
    # A large image comes in pieces: each one written after the last was deleted, an empty one last.
    data = b""
    while True:
        event = screen.next_event()
        if event.type != X.PropertyNotify or event.atom != landing or event.state != X.PropertyNewValue:
            continue
        piece = window.get_full_property(landing, X.AnyPropertyType)
        window.delete_property(landing)
        screen.flush()
        if piece is None or len(piece.value) == 0:
            return data
        data += bytes(piece.value)


def main(path):
    signal.alarm(10)
    screen = display.Display()
    window = screen.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    data = read_clipboard(screen, window, screen.intern_atom("image/png"))
    if data is None or not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        return 1
    with open(path, "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
