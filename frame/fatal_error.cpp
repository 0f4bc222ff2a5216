/*
 * Turns failures into FatalError exceptions that carry a kind, a message and a code address. The
 * Raise functions never return; the two lookups supply the names and I/O texts that the exception
 * and its report use.
 */
#include "frame/fatal_error.h"

#include "frame/io_result.h"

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
  // Reached only by a value outside the enumerators, since the switch returns for each of them.
  return "Exception";
}

std::string IoErrorMessage(int io_error) {
  switch (io_error) {
    case kIoFileNotFound:
      return "File not found";
    case kIoInvalidFilename:
      return "Invalid filename";
    case kIoTooManyOpenFiles:
      return "Too many open files";
    case kIoFileAccessDenied:
      return "File access denied";
    case kIoReadBeyondEndOfFile:
      return "Read beyond end of file";
    case kIoDiskFull:
      return "Disk full";
    case kIoInvalidNumericInput:
      return "Invalid numeric input";
    // A number without a text of its own still gets reported: 7 gives "I/O error 7".
    default:
      return "I/O error " + std::to_string(io_error);
  }
}

void RaiseIoError(int io_error, const void* location) {
  throw FatalError{ErrorKind::EInOutError, IoErrorMessage(io_error), location};
}

// Must stay out of line: inlined, its return address would be that of the enclosing function's
// caller, not the failing test.
[[gnu::noinline]] void RaiseRangeError() {
  throw FatalError{ErrorKind::ERangeError, "Range check error", __builtin_return_address(0)};
}

void RaiseFloatingPointError(ErrorKind kind, const void* location) {
  // A kind other than these two gets the invalid-operation text.
  const char* message = kind == ErrorKind::EZeroDivide ? "Floating point division by zero"
                        : kind == ErrorKind::EOverflow ? "Floating point overflow"
                                                       : "Invalid floating point operation";
  throw FatalError{kind, message, location};
}

}  // namespace triliza
