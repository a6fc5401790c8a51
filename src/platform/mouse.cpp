// The mouse driver emulated on the host's pointer, and the services above it.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/message_box.h"
#include "platform/numbers.h"

namespace quorvantix {

MouseDriverState mouseDriver;

namespace {

// The driver's answer to functions 0 to 3.
void CallDriver(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d) {
  Host& host = CurrentHost();
  switch (function) {
    case 0:  // reset: pointer hidden, limits the whole screen
      mouseDriver.hideCount = 1;
      host.SetPointerVisible(false);
      function = -1;  // FFFFh: installed
      b = 2;
      break;
    case 1:  // show: the pointer is visible only when the hide count is back at 0
      mouseDriver.hideCount = std::max(mouseDriver.hideCount - 1, 0);
      if (mouseDriver.hideCount == 0) host.SetPointerVisible(true);
      break;
    case 2:
      ++mouseDriver.hideCount;
      host.SetPointerVisible(false);
      break;
    case 3: {
      const MouseReading reading = host.ReadMouse();
      b = static_cast<std::int16_t>((reading.left ? 1 : 0) | (reading.right ? 2 : 0));
      c = static_cast<std::int16_t>(std::clamp(reading.x, 0, 639));
      d = static_cast<std::int16_t>(std::clamp(reading.y, 0, 349));
      mouseDriver.wheelNotches = std::clamp(mouseDriver.wheelNotches + reading.wheelNotches, -1000, 1000);
      break;
    }
    default: break;
  }
}

}  // namespace

void MouseDriverCall(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d) {
  const bool firstCall = mouseDriver.mouseChecked == 0;
  // The presence test: on a PC the interrupt vector; here, whether the host has a mouse.
  if (firstCall && !CurrentHost().HasMouse()) {
    mouseDriver.mousePresent = 0;
    mouseDriver.mouseChecked = -1;
  }
  if (mouseDriver.mousePresent == 0 && mouseDriver.mouseChecked == -1) return;
  CallDriver(function, b, c, d);
  if (firstCall) {
    if (function != 0) mouseDriver.mousePresent = -1;
    mouseDriver.mouseChecked = -1;
  }
}

void MouseInit() {
  std::int16_t function = 0, b = 0, c = 0, d = 0;
  MouseDriverCall(function, b, c, d);
  if (function != 0) return;
  if (ShowMessageBox("Mouse not present or mouse driver not installed. End program?", "Error") == kAnswerYes) {
    EndProgram();
  }
}

void MouseShowCursor() {
  std::int16_t function = 1, b = 0, c = 0, d = 0;
  MouseDriverCall(function, b, c, d);
}

void MouseHideCursor() {
  std::int16_t function = 2, b = 0, c = 0, d = 0;
  MouseDriverCall(function, b, c, d);
}

void MouseStatus(std::int16_t& y, std::int16_t& x, std::int16_t& left, std::int16_t& right) {
  std::int16_t function = 3;
  MouseDriverCall(function, mouseDriver.buttonWord, x, y);
  switch (VideoScreenNumber()) {
    case 0:  // text screen: 1-based row and column
      y = RoundToInteger16(y / 8.0 + 1);
      x = RoundToInteger16(x / 8.0 + 1);
      break;
    case 1:
    case 7:
    case 13:  // 320-pixel-wide screens: the driver reports 0..639
      x = RoundToInteger16(x / 2.0);
      break;
    default: break;
  }
  left = (mouseDriver.buttonWord & 1) ? -1 : 0;
  right = (mouseDriver.buttonWord & 2) ? -1 : 0;
}

int TakeMouseWheel() {
  const int notches = mouseDriver.wheelNotches;
  mouseDriver.wheelNotches = 0;
  return notches;
}

int VideoScreenNumber() {
  switch (mouseDriver.videoMode) {
    case 0x03: return 0;
    case 0x04: return 1;
    case 0x06: return 2;
    case 0x0D: return 7;
    case 0x0E: return 8;
    case 0x0F: return 10;
    case 0x10: return 9;
    case 0x11: return 11;
    case 0x12: return 12;
    case 0x13: return 13;
    default: return 3;
  }
}

}  // namespace quorvantix
