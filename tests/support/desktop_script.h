// Script steps for scenarios on the desktop: choosing a menu item (ui/menu_bar.h names
// them) with the mouse.
#pragma once

#include "hosts/headless_host.h"
#include "ui/menu_bar.h"

namespace quorvantix::test_support {

// Presses on the title of menu m (from 1), moves down to item r and releases there.
// The extra move on the title row is read by the menu's title phase, so that it
// opens the menu before the pointer goes down.
inline HeadlessHost& ChooseMenuItem(HeadlessHost& host, int menu, int item) {
  const int x = kMenuTitleWidth * (menu - 1) + 40;
  return host.MoveMouse(x, 3).PressLeft().MoveMouse(x, 4).MoveMouse(x, 8 * item + 3).ReleaseLeft();
}

}  // namespace quorvantix::test_support
