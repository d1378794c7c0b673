/*
 * Tests how key presses and mouse buttons map to window actions. action_for_key takes a GDK keyval
 * and the held modifiers, and action_for_button takes a button number. Anything not mapped gives
 * WindowAction::None, which leaves the event to the page.
 */
#include "shell/shortcuts.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>

namespace pelorin::shell {
namespace {

// Modifier sets built with designated initialisers. kSuper sets only other, so Super counts as an
// extra modifier that must not be held.
constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kControl{.control = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kControlShift{.shift = true, .control = true};
constexpr Modifiers kControlAlt{.control = true, .alt = true};
constexpr Modifiers kAltShift{.shift = true, .alt = true};
constexpr Modifiers kSuper{.other = true};
constexpr Modifiers kControlSuper{.control = true, .other = true};

// Modifiers must match exactly: Ctrl+R fires only with control alone. GDK_KEY_R counts like
// GDK_KEY_r when control is the only modifier, but with Shift also held the result is None.
TEST(ActionForKey, ReloadsGoesBackAndForwardOnlyWithTheirOwnModifiers) {
  struct Case {
    const char* name;
    unsigned keyval;
    Modifiers held;
    WindowAction action;
  };
  const Case cases[] = {
      {"F5", GDK_KEY_F5, kNone, WindowAction::Reload},
      {"Ctrl+R", GDK_KEY_r, kControl, WindowAction::Reload},
      {"Ctrl+R with Caps Lock", GDK_KEY_R, kControl, WindowAction::Reload},
      {"Alt+Left", GDK_KEY_Left, kAlt, WindowAction::Back},
      {"Alt+Right", GDK_KEY_Right, kAlt, WindowAction::Forward},
      // Other combinations of the same keys stay the page's.
      {"Shift+F5", GDK_KEY_F5, kShift, WindowAction::None},
      {"Ctrl+F5", GDK_KEY_F5, kControl, WindowAction::None},
      {"Alt+F5", GDK_KEY_F5, kAlt, WindowAction::None},
      {"Super+F5", GDK_KEY_F5, kSuper, WindowAction::None},
      {"r alone", GDK_KEY_r, kNone, WindowAction::None},
      {"R with Shift", GDK_KEY_R, kShift, WindowAction::None},
      {"Ctrl+Shift+R", GDK_KEY_R, kControlShift, WindowAction::None},
      {"Ctrl+Alt+R", GDK_KEY_r, kControlAlt, WindowAction::None},
      {"Ctrl+Super+R", GDK_KEY_r, kControlSuper, WindowAction::None},
      {"Alt+R", GDK_KEY_r, kAlt, WindowAction::None},
      {"Left alone (caret, scrolling)", GDK_KEY_Left, kNone, WindowAction::None},
      {"Right alone", GDK_KEY_Right, kNone, WindowAction::None},
      {"Ctrl+Left (word by word)", GDK_KEY_Left, kControl, WindowAction::None},
      {"Shift+Alt+Left", GDK_KEY_Left, kAltShift, WindowAction::None},
      {"Ctrl+Alt+Right", GDK_KEY_Right, kControlAlt, WindowAction::None},
      // Neighbours of the keys above.
      {"F4", GDK_KEY_F4, kNone, WindowAction::None},
      {"F6", GDK_KEY_F6, kNone, WindowAction::None},
      {"Ctrl+T", GDK_KEY_t, kControl, WindowAction::None},
      {"Alt+Up", GDK_KEY_Up, kAlt, WindowAction::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(action_for_key(c.keyval, c.held), c.action);
  }
}

TEST(ActionForButton, TheBackAndForwardButtonsMoveInTheHistory) {
  EXPECT_EQ(action_for_button(8), WindowAction::Back);
  EXPECT_EQ(action_for_button(9), WindowAction::Forward);
  // The buttons next to 8 and 9, namely 1 to 7 and 10, map to nothing.
  for (unsigned button : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 10u}) {
    SCOPED_TRACE("button " + std::to_string(button));
    EXPECT_EQ(action_for_button(button), WindowAction::None);
  }
}

}  // namespace
}  // namespace pelorin::shell
