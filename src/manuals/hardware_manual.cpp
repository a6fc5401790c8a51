// The Hardware manual: the sensor board sold with the data edition.
// One constant line per entry.
#include "manuals/manuals.h"

namespace quorvantix {

constexpr std::array<std::string_view, kHardwareManualLines> kHardwareManual = {
    "",
    "QUORVANTIX HARDWARE REFERENCE MANUAL",
    "",
    "The Quorvantix Sensor Board comes with the data edition of Quorvantix. With",
    "it, students measure temperature, light, sound, voltage, distance and force,",
    "and see the readings plotted beside their own equations as they are taken.",
    "This edition of Quorvantix does not read the board: the Read Data menu item",
    "and the sensor functions below work only in the data edition.",
    "",
    "Connecting the board",
    "1. Turn the computer off.",
    "2. Plug the board's cable into the computer's parallel printer port.",
    "3. Plug the sensors into the inputs 1 to 8 on the front of the board.",
    "4. Plug in the board's power adapter, then turn the computer on.",
    "5. In the data edition, choose File...Read Data to start measuring.",
    "The green lamp shows that the board has power; the yellow lamp blinks while",
    "readings are taken.",
    "",
    "Sensor functions of the data edition",
    "  IN1 ... IN8   the reading at input 1 to 8, in the units of its sensor",
    "  RATE=#        readings per second, 1 to 1000",
    "  GAIN=#        amplifier gain 1, 10 or 100 (also Settings...Gain)",
    "  WAVE=#        wave generator frequency in hertz (also Settings...WGenerator)",
    "Example: x=t : y=IN1 plots the first sensor against time. In this edition",
    "these names are ordinary variables, which start at 0.",
    "",
    "SENSOR INFORMATION",
    "",
    "  Temperature    -20 to 120 degrees Celsius, in steps of 0.1 degree",
    "  Light          0 to 100000 lux",
    "  Sound level    40 to 110 decibels",
    "  Voltage        -10 to +10 volts, with two probes",
    "  Distance       0.2 to 6 metres, by ultrasonic echo",
    "  Force          -50 to +50 newtons",
    "Each sensor tells the board what it is, so its readings come in the right",
    "units. All eight inputs can be used at the same time.",
    "",
    "HARDWARE SPECIFICATIONS",
    "",
    "  Inputs              8 analog inputs, 12-bit converter",
    "  Fastest rate        1000 readings per second on one input",
    "  Output              1 wave generator, 1 Hz to 10 kHz, sine, square or",
    "                      triangle wave (Settings...WGenerator in the data edition)",
    "  Amplifier gain      1, 10 or 100",
    "  Power               9 volt adapter, included",
    "  Cable               2 metres, with a 25-pin plug",
    "  Size                20 x 12 x 3 cm",
    "  Warranty            one year, parts and labour",
    "Questions about the board are answered by the Veltrane Labs help desk; the",
    "ProductInfo manual tells how to reach it.",
    "",
    kManualEndMark,
};

// Stops the build when an edit breaks the layout, which works because the table is constexpr. A
// dropped comma joins two neighbouring strings into one entry: 51 initialisers then fill 52
// places, the last stays empty, and the end mark test fails. Adding or removing a line therefore
// means changing kHardwareManualLines too. Width is counted in bytes, at most 80.
static_assert(IsManualText(kHardwareManual));

}  // namespace quorvantix
