// The speaker: short tones and the console bell.
#pragma once

namespace quorvantix {

inline constexpr double kClockTicksPerSecond = 18.2065;

// Sounds a tone of frequencyHz for durationTicks clock ticks. Waits while an earlier
// tone still sounds, then returns without waiting for this one. 0 Hz is silence.
// Error 5 for a frequency from 1 to 36, or a negative frequency or duration.
void PlayTone(int frequencyHz, double durationTicks);

// Waits until no tone is sounding, then sounds the console bell.
void Beep();

}  // namespace quorvantix
