// Leaving the program from the base window.
#pragma once

namespace plexa {

// The base window's "Quit" button: asks, then cleans up and ends the loop.
void Quit_button();
// Quit's work after the notice (for the window system's close as well).
void quit_cleanup();

}  // namespace plexa
