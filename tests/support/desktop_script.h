// Script steps for scenarios on the desktop: choosing a menu item with the mouse.
#pragma once

#include "platform/headless_host.h"

namespace quorvantix::testing {

// Presses on the title of menu m (from 1), moves down to item r and releases there.
// The extra move on the title row is read by the menu's title phase, so that it
// opens the menu before the pointer goes down.
inline HeadlessHost& ChooseMenuItem(HeadlessHost& host, int menu, int item) {
  const int x = 96 * (menu - 1) + 40;
  return host.MoveMouse(x, 3).PressLeft().MoveMouse(x, 4).MoveMouse(x, 8 * item + 3).ReleaseLeft();
}

// Menu and item numbers of the desktop's commands.
inline constexpr int kFileMenu = 1;
inline constexpr int kEditMenu = 2;
inline constexpr int kSettingsMenu = 4;
inline constexpr int kThrowingItem = 2;
inline constexpr int kMultiGraphItem = 3;
inline constexpr int kExitItem = 9;
inline constexpr int kInsertTextItem = 1;
inline constexpr int kAddGraphItem = 2;
inline constexpr int kToggle3DItem = 3;
inline constexpr int kCleanScreenItem = 4;

}  // namespace quorvantix::testing
