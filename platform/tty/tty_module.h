// What the program and the text-terminal module agree on. The module is opened only when the
// window is shown in a text terminal, so that other runs never map ncurses.
#pragma once

#include <cstddef>

#include "frame/display.h"

// Takes the character type from the environment, looks at the terminal on these descriptors and
// returns a new text-terminal display; or nullptr, with the reason the terminal cannot show the
// window (in the user's language) in `refusal`, cut to fit its `refusal_size` bytes; a failure
// thrown while the display is made is such a reason too. The caller owns the display and deletes
// it through its virtual destructor. The module's messages come from the catalogues in the folder
// that `catalogue_folder` gives, the program's own.
extern "C" triliza::Display* triliza_open_tty_display(int input_fd, int output_fd,
                                                      const char* (*catalogue_folder)(),
                                                      char* refusal, std::size_t refusal_size);

namespace triliza {

using OpenTtyDisplay = Display* (*)(int, int, const char* (*)(), char*, std::size_t);
inline constexpr const char* kTtyModuleEntry = "triliza_open_tty_display";
inline constexpr const char* kTtyModuleFile = "triliza-tty.so";

}  // namespace triliza
