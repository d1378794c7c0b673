/*
 * Maps keys and mouse buttons to page actions. A key acts only with exactly its own modifiers
 * held, so Ctrl+Shift+R or Alt+F5 does nothing.
 */
#include "shell/shortcuts.hpp"

#include <gdk/gdkkeysyms.h>

namespace pelorin::shell {
namespace {

// Shift and the other modifiers must be up; control and alt must match the request exactly.
bool only(Modifiers held, bool control, bool alt) {
  return !held.shift && !held.other && held.control == control && held.alt == alt;
}

}  // namespace

WindowAction action_for_key(unsigned keyval, Modifiers held) {
  switch (keyval) {
    case GDK_KEY_F5:
      return only(held, false, false) ? WindowAction::Reload : WindowAction::None;
    // Caps Lock turns the letter into its capital.
    case GDK_KEY_r:
    case GDK_KEY_R:
      return only(held, true, false) ? WindowAction::Reload : WindowAction::None;
    case GDK_KEY_Left:
      return only(held, false, true) ? WindowAction::Back : WindowAction::None;
    case GDK_KEY_Right:
      return only(held, false, true) ? WindowAction::Forward : WindowAction::None;
    default:
      return WindowAction::None;
  }
}

WindowAction action_for_button(unsigned button) {
  switch (button) {
    // Buttons 8 and 9 act whatever modifiers are held.
    case 8:
      return WindowAction::Back;
    case 9:
      return WindowAction::Forward;
    default:
      return WindowAction::None;
  }
}

}  // namespace pelorin::shell
