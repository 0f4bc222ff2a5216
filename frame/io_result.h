// The I/O result: 0 while no I/O error is pending, set by failing reads and inspected by CheckIO.
#pragma once

namespace triliza {

inline thread_local int IoResult = 0;

}  // namespace triliza
