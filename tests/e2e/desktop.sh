#!/usr/bin/env bash
# The real program in a real window: the set-up screen with its prompt, a click that
# continues as a key does, the desktop's axes, a menu opened by pressing on its title
# and closed by releasing away from it (the screen comes back exactly), and the
# close button ending the program with status 0. Once for each way of drawing the
# window: its own surface (chosen here, where OpenGL is drawn by the processor), and
# the software and OpenGL renderers.
source "$(dirname "$0")/support.bash"

e2e_start_xvfb

check_desktop() {
e2e_start_program "$@"
e2e_wait_for_window

e2e_wait_until e2e_setup_screen_shown || e2e_fail "the set-up screen with its cyan rows did not appear"
# The progress line on row 3 is blanked once the set-up is done; the prompt
# "Press any key to begin." stands on row 25.
[ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 3) FFFFFF)" -eq 0 ] ||
  e2e_fail "the progress line on row 3 is still shown at the prompt"
[ "$(e2e_count_colour "$E2E_LAST_SHOT" 32 192 215 199 FFFFFF)" -gt 200 ] ||
  e2e_fail "the prompt on row 25 is missing"

# A click continues, here on graph O's origin: the graph stays where it is.
e2e_screen_point 100 225
xdotool mousemove --sync "$SX" "$SY"
sleep 0.05
xdotool click 1

# Graph O: the X axis along y 225 from x 100 to 450, the Y axis along x 100 from y 25 to 225.
axis_points=()
for x in 100 150 200 250 300 350 400 449; do axis_points+=("$x" 225); done
for y in 26 75 125 175 224; do axis_points+=(100 "$y"); done
axes_drawn() {
  local colours
  colours=$(e2e_pixels "$E2E_LAST_SHOT" "${axis_points[@]}")
  [ -z "$(tr ' ' '\n' <<<"$colours" | grep -v '^$' | grep -v '^FFFFFF$')" ]
}
e2e_wait_until axes_drawn ||
  e2e_fail "the axes of graph O are not white: $(e2e_pixels "$E2E_LAST_SHOT" "${axis_points[@]}")"
[ "$(e2e_pixels "$E2E_LAST_SHOT" 275 125)" = "000000" ] || e2e_fail "the inside of graph O is not empty"
[ "$(e2e_count_colour "$E2E_LAST_SHOT" $(e2e_text_row 18) 55FFFF)" -eq 0 ] ||
  e2e_fail "the set-up texts were not cleared from the desktop"
cp "$E2E_LAST_SHOT" "$E2E_WORK/desktop.png"

# Press on the Edit title (x 96..191 of the top text row) and hold.
e2e_press 140 3
menu_open() {
  # The title is inverted by the highlight bar: its blank first cell turns white.
  [ "$(e2e_pixels "$E2E_LAST_SHOT" 97 1)" = "FFFFFF" ] || return 1
  # The pulled-down items are printed in white below the title.
  [ "$(e2e_count_colour "$E2E_LAST_SHOT" 96 9 191 39 FFFFFF)" -gt \
    "$(e2e_count_colour "$E2E_WORK/desktop.png" 96 9 191 39 FFFFFF)" ]
}
e2e_wait_until menu_open || e2e_fail "pressing on the Edit title opened no menu"

# Drag out of the menu's band and release there: nothing is chosen, the screen is restored.
e2e_screen_point 400 200
xdotool mousemove --sync "$SX" "$SY"
sleep 0.05
xdotool mouseup 1
screen_restored() {
  [ "$(e2e_compare -metric AE "$E2E_LAST_SHOT" "$E2E_WORK/desktop.png" null: 2>&1)" = "0" ]
}
e2e_wait_until screen_restored ||
  e2e_fail "the screen after the menu differs from before in" \
    "$(e2e_compare -metric AE "$E2E_LAST_SHOT" "$E2E_WORK/desktop.png" null: 2>&1) pixels"

e2e_close_window
e2e_wait_for_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "closing the window ended the program with status $E2E_STATUS"
}

for renderer in "" SDL_RENDER_DRIVER=software SDL_RENDER_DRIVER=opengl; do
  check_desktop $renderer
done
echo "PASS ($E2E_NAME)"
