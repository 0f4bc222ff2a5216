#include "frame/fatal_error.h"

namespace triliza {

const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EInOutError:
      return "EInOutError";
    case ErrorKind::ERangeError:
      return "ERangeError";
    case ErrorKind::EInvalidOp:
      return "EInvalidOp";
    case ErrorKind::EZeroDivide:
      return "EZeroDivide";
    case ErrorKind::EOverflow:
      return "EOverflow";
  }
  return "Exception";
}

std::string IoErrorMessage(int io_error) {
  switch (io_error) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(io_error);
  }
}

void RaiseIoError(int io_error, const void* location) {
  throw FatalError{ErrorKind::EInOutError, IoErrorMessage(io_error), location};
}

[[gnu::noinline]] void RaiseRangeError() {
  throw FatalError{ErrorKind::ERangeError, "Range check error", __builtin_return_address(0)};
}

void RaiseFloatingPointError(ErrorKind kind, const void* location) {
  const char* message = kind == ErrorKind::EZeroDivide ? "Floating point division by zero"
                        : kind == ErrorKind::EOverflow ? "Floating point overflow"
                                                       : "Invalid floating point operation";
  throw FatalError{kind, message, location};
}

}  // namespace triliza
