// The program carries every built-in, whether the game calls it or not. Its link drops each
// section that nothing kept reaches (link/CMakeLists.txt); this table is kept by a section flag of
// its own, and with it each built-in and all that the built-in reaches. The table's types are the
// built-ins' own, so a built-in whose signature changes fails to compile here, beside it.
#include "builtins/builtins.h"

// ELF keeps a section that carries the retain flag through the linker's garbage collection;
// other formats have no such flag, and their links here drop no sections.
#if defined(__ELF__)
#define TRILIZA_KEPT_BY_THE_LINK gnu::used, gnu::retain
#else
#define TRILIZA_KEPT_BY_THE_LINK gnu::used
#endif

namespace triliza {

namespace {

struct Builtins {
  Extended (*tangent)(Extended);
  Extended (*natural_log)(Extended);
  Extended (*power)(Extended, Extended);
  bool (*file_exists)(const ShortString&);
};

[[TRILIZA_KEPT_BY_THE_LINK]] constexpr Builtins kKeptBuiltins = {&Tangent, &NaturalLog, &Power,
                                                                 &FileExists};

}  // namespace

}  // namespace triliza
