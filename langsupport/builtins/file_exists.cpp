#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "frame/io_result.h"
#include "langsupport/builtins.h"
#include "text/cp1253.h"

namespace triliza {

namespace {

// Opens an existing file for reading and writing and closes it again. Nothing is created or
// truncated; a FIFO or a device answers at once, and a terminal never becomes the controlling
// one.
bool OpensForReadingAndWriting(const std::string& path) {
  int fd = -1;
  do {
    fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // Root may open any file for writing; a file that grants writing to nobody is read-only for
  // root too.
  struct stat status {};
  const bool writable =
      fstat(fd, &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  const bool closed = close(fd) == 0;
  return writable && closed;
}

}  // namespace

bool FileExists(const ShortString& name) {
  const std::string_view bytes = name.view().substr(0, name.view().find('\0'));
  const bool opened = !bytes.empty() && OpensForReadingAndWriting(Cp1253ToUtf8(bytes));
  // Whatever went wrong stays here: no I/O result is left for the next CheckIO.
  IoResult = 0;
  return opened;
}

}  // namespace triliza
