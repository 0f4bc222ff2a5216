#include <windows.h>

#include <string>

#include "builtins/host_file.h"

namespace triliza {

// The name is taken as OEM text and converted to the ANSI code page first, as the program's
// file names always were.
bool OpensForReadingAndWriting(std::string_view name) {
  std::string path(name);
  OemToCharA(path.c_str(), path.data());
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  return CloseHandle(file) != 0;
}

}  // namespace triliza
