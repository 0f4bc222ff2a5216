// One round of tic-tac-toe for two players at one keyboard.
#pragma once

#include "frame/terminal.h"

namespace triliza {

// From the title and the first name prompt to the closing banner. Bad input ends the program
// through the failure report and never returns here.
void PlayRound(Terminal& terminal);

}  // namespace triliza
