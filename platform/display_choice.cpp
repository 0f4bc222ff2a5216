/*
 * Picks a display by table order, falling back to headless if none suits.
 */
#include "platform/display_choice.h"

namespace triliza {

DisplayKind ChooseDisplay(const DisplayFacts& facts) {
  for (const DisplayEntry& display : Displays()) {
    if (display.suits(facts)) return display.kind;
  }
  return kHeadlessDisplay.kind;
}

}  // namespace triliza
