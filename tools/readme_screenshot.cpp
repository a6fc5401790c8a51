// Writes the README's picture: the throwing example in mid-flight, drawn by the
// headless host and shown at 1280 x 960, the 4:3 shape of the window.
// Usage: readme_screenshot output.png
#include <iostream>

#include "core/program_state.h"
#include "core/startup.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"
#include "platform/screen.h"

int main(int argc, char** argv) {
  using namespace quorvantix;
  if (argc != 2) {
    std::cerr << "usage: readme_screenshot output.png\n";
    return 2;
  }
  HeadlessHost host;
  test_support::FreshProgram(host);
  host.Key("a");  // the set-up screen's prompt
  // File, then down to Throwing Ex. (the title phase reads the pointer once more first).
  host.MoveMouse(10, 3).PressLeft().MoveMouse(10, 4).MoveMouse(10, 19).ReleaseLeft();
  host.Wait(0.1).Key("a").Wait(0.1).Key("\t").Wait(1.2);  // open the editor and plot
  host.SetSettlePolls(0);
  test_support::RunProgramScript();
  if (!WriteScreenPng(screen, argv[1], 1280, 960)) {
    std::cerr << "readme_screenshot: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
