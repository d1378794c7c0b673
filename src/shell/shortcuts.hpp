#pragma once

namespace pelorin::shell {

// What a key or mouse button does to the window's page, as the platform's web views do it.
enum class WindowAction {
  None,     // the page gets the event
  Reload,   // the page again at its current address
  Back,     // one step back in the page's history
  Forward,  // one step forward
};

// The modifiers held with a key; lock keys (Caps Lock, Num Lock) do not count.
struct Modifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool other = false;  // Super, Hyper or Meta
};

// `keyval` is the key's symbol as the display reports it (GDK_KEY_*).
WindowAction action_for_key(unsigned keyval, Modifiers held);

// `button` is the mouse button's number as the display reports it (1 primary, 8 back, 9 forward).
WindowAction action_for_button(unsigned button);

}  // namespace pelorin::shell
