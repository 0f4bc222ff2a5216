#include "frame/io_result.h"
#include "builtins/builtins.h"
#include "builtins/host_file.h"

namespace triliza {

bool FileExists(const ShortString& name) {
  const std::string_view bytes = name.view().substr(0, name.view().find('\0'));
  const bool opened = !bytes.empty() && OpensForReadingAndWriting(bytes);
  // Whatever went wrong stays here: no I/O result is left for the next CheckIO.
  IoResult = 0;
  return opened;
}

}  // namespace triliza
