// The host's side of FileExists: one file opened and closed again, by the host's own calls.
#pragma once

#include <string_view>

namespace triliza {

// Opens the existing file `name` (Windows-1253, no NUL, not empty) for reading and writing at
// once, sharing both with other programs, and closes it again. Nothing is created, truncated,
// read or written. True when both the open and the close succeeded.
bool OpensForReadingAndWriting(std::string_view name);

}  // namespace triliza
