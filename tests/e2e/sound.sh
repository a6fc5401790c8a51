#!/usr/bin/env bash
# Tones through SDL's disk audio driver: a plot whose equations set SOUND=440 plays
# one short tone per step; the captured stream is a 440 Hz square wave (frequency by
# rising zero crossings) in which every tone follows the one before without a gap.
# The verdict does not depend on the machine's load: the tones are scheduled ahead
# of the audio device, so a late main thread leaves no gap, and the test waits for
# the stream to end rather than for a fixed time.
source "$(dirname "$0")/support.bash"

e2e_need od awk
e2e_start_xvfb
e2e_start_program SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_WORK/sound.raw"
e2e_wait_for_window
e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen did not appear"
xdotool key space
sleep 0.5
# Esc opens the equation editor with "Y=X"; Tab plots.
xdotool key Escape
sleep 0.5
xdotool key End
xdotool type --delay 20 ':sound=440'
xdotool key Tab
e2e_wait_for_line "^quorvantix: key 9$" || e2e_fail "the Tab that starts the plot was not read"
# The run ends with its last tone: wait until the stream has begun and then kept
# silent for a second. (The capture is read rather than the screen: screenshots
# keep the X server busy, which a test of timing should not do.)
raw="$E2E_WORK/sound.raw"
sounding_in() { od -An -v -t d2 -w2 | awk '$1 != 0 { found = 1 } END { exit !found }'; }
started=0
deadline=$((SECONDS + 60))
while :; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the stream of tones did not begin and end within 60 s"
  sleep 0.25
  if [ "$started" = 0 ]; then
    sounding_in <"$raw" && started=1
    continue
  fi
  [ "$(stat -c %s "$raw")" -gt 88200 ] && ! tail -c 88200 "$raw" | sounding_in && break
done
kill -TERM "$E2E_PID"
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_STATUS"

# Samples are signed 16-bit, mono, 44100 a second. The stream is cut into sounding
# stretches at runs of silence; the frequency comes from the rising zero crossings
# inside the stretches.
result=$(od -An -v -t d2 -w2 "$E2E_WORK/sound.raw" | awk '
  function close_stretch() {
    if (rises > 1) { periods += rises - 1; span += lastRise - firstRise }
    rises = 0
  }
  { s = $1 + 0 }
  s != 0 {
    if (first == "") first = NR
    else if (NR - last > 1) { gaps++; close_stretch() }
    last = NR
  }
  NR > 1 && previous < 0 && s > 0 { if (rises == 0) firstRise = NR; lastRise = NR; rises++ }
  { previous = s }
  END {
    close_stretch()
    if (periods < 1) { print "none"; exit }
    printf "%.1f %d %.3f\n", periods * 44100 / span, gaps, (last - first) / 44100
  }')
[ "$result" != none ] || e2e_fail "no tone was captured"
read -r frequency gaps seconds <<<"$result"
echo "captured: ${seconds} s of tones at ${frequency} Hz with ${gaps} silent gaps"
awk -v f="$frequency" 'BEGIN { exit !(f > 435 && f < 445) }' || e2e_fail "the tone is at $frequency Hz, not 440"
# The first pass and the steps X = 1 to 100 each play a tone of 0.5 clock ticks
# (1211 samples): 101 tones, 2.77 s, if none is lost and none is cut short.
awk -v s="$seconds" 'BEGIN { exit !(s > 2.7 && s < 2.85) }' || e2e_fail "the tones lasted $seconds s, not 2.77 s"
[ "$gaps" -eq 0 ] || e2e_fail "the stream of tones has $gaps gaps"
echo "PASS ($E2E_NAME)"
