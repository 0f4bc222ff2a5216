// Which display a run without --display uses.
#pragma once

#include "platform/display_table.h"

namespace triliza {

// The first of the table's displays that suits the facts: on Linux the text terminal when both
// channels are terminals, else the desktop window when one is named and no keys are piped in, else
// headless; on Windows the window.
DisplayKind ChooseDisplay(const DisplayFacts& facts);

}  // namespace triliza
