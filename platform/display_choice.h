// Which display a run without --display uses, from what standard input and output are and whether
// a graphical desktop is reachable.
#pragma once

namespace triliza {

enum class DisplayKind { Tty, Desktop, Headless };

struct DisplayFacts {
  bool input_is_terminal = false;
  bool output_is_terminal = false;
  bool desktop_named = false;    // DISPLAY or WAYLAND_DISPLAY is set and not empty
  bool input_is_stream = false;  // standard input is a pipe, a socket or a regular file
};

// The text terminal when both channels are terminals; else the desktop window when one is named
// and no keys are piped in; else headless.
DisplayKind ChooseDisplay(const DisplayFacts& facts);

// The facts of this process.
DisplayFacts ProbeDisplayFacts();

}  // namespace triliza
