// Opens the text-terminal module beside the program or in the installed library folder.
#pragma once

#include <memory>
#include <string>

#include "frame/display.h"

namespace triliza {

// The text-terminal display on these descriptors, or nullptr with `why` saying why the window
// cannot be shown here: the terminal's own refusal, or a module that could not be opened.
std::unique_ptr<Display> LoadTtyDisplay(int input_fd, int output_fd, std::string& why);

}  // namespace triliza
