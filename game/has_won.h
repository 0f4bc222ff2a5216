// Whether a symbol fills a row, a column or a diagonal.
#pragma once

#include "game/board.h"
#include "langsupport/short_string.h"

namespace triliza {

// Works on its own copies: the caller's board is never touched. Cells compare as short strings.
bool HasWon(Board board, ShortString symbol);

}  // namespace triliza
