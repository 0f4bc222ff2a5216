#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "builtins/host_file.h"
#include "text/cp1253.h"

namespace triliza {

// A FIFO or a device answers at once, and a terminal never becomes the controlling one.
bool OpensForReadingAndWriting(std::string_view name) {
  const std::string path = Cp1253ToUtf8(name);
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

}  // namespace triliza
