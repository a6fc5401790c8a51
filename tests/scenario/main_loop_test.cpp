// The main loop's pass order: one key per pass, acted on after the mouse handling.
#include "core/main_loop.h"

#include <gtest/gtest.h>

#include "core/program_state.h"
#include "core/startup.h"
#include "desktop/model.h"
#include "headless/program_run.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

class MainLoopTest : public test_support::ProgramTest {};

TEST_F(MainLoopTest, IdleLoopKeepsPollingAndChangesNothing) {
  host.Key("a");
  host.SetSettlePolls(200);
  RunProgram();
  const auto pixels = screen.pixels;
  const long pollsBefore = host.Polls();
  // Holding the button on empty desktop space: the scans run and find no handle.
  host.MoveMouse(300, 100).PressLeft().Wait(0.5).ReleaseLeft();
  try {
    MainLoop();
  } catch (const ScriptEnded&) {
  }
  EXPECT_GT(host.Polls(), pollsBefore + 400);
  EXPECT_EQ(screen.pixels, pixels);
  EXPECT_EQ(desktop.graphs[0].originX, 100);
  EXPECT_EQ(desktop.graphs[0].originY, 225);
  EXPECT_TRUE(keyboard.pendingKey.empty());
}

TEST_F(MainLoopTest, PressOnTheMenuBarReleasedOutsideRunsNothing) {
  host.Key("a");
  RunProgram();
  const auto pixels = screen.pixels;
  const GraphEntry before = desktop.graphs[0];
  // Open File, then release over graph O's origin, outside the menu's band.
  host.MoveMouse(10, 3).PressLeft().MoveMouse(10, 4).MoveMouse(100, 225).ReleaseLeft();
  try {
    MainLoop();
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(screen.pixels, pixels);
  EXPECT_EQ(desktop.graphs[0].originX, before.originX);
  EXPECT_EQ(menus.selectedMenu, 0);
  EXPECT_EQ(menus.selectedItem, 0);
}

TEST_F(MainLoopTest, KeyDuringADragIsReadAfterItAndStartsThePlotRun) {
  host.Key("a");
  host.MoveMouse(100, 225).PressLeft().MoveMouse(120, 235).Key("x").MoveMouse(150, 240).ReleaseLeft();
  RunProgram();
  EXPECT_EQ(desktop.graphs[0].originX, 150);
  EXPECT_EQ(desktop.graphs[0].originY, 240);
  // The key opened the equation editor, whose menus replace the desktop's.
  EXPECT_EQ(menus.menuTable[1][0], " Equations  ");
}

TEST_F(MainLoopTest, AnyKeyOnTheDesktopOpensTheEditor) {
  for (const char* key : {"\x1b", "\t", "q"}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    HeadlessHost fresh;
    test_support::FreshProgram(fresh);
    fresh.Key("a").Wait(0.05).Key(key);
    test_support::RunProgramScript();
    EXPECT_EQ(menus.menuTable[1][0], " Equations  ");
    InstallHost(&host);
  }
}

}  // namespace
}  // namespace quorvantix
