// A failure on its way to the report: nothing in the program recovers from one.
#pragma once

#include <string>

namespace triliza {

enum class ErrorKind { EInOutError, ERangeError, EInvalidOp, EZeroDivide, EOverflow };

// The name the report shows for a kind.
const char* ErrorKindName(ErrorKind kind);

// Thrown from the failing operation and caught only by the program block's last-chance handler.
struct FatalError {
  ErrorKind kind;
  std::string message;   // Windows-1253
  const void* location;  // a code address inside the program
};

// The message of an I/O error number: the table's text, or "I/O error %d".
std::string IoErrorMessage(int io_error);

// An EInOutError for the pending I/O result, raised at `location`.
[[noreturn]] void RaiseIoError(int io_error, const void* location);

// An ERangeError at the failing index test: the caller's own code is the location.
[[noreturn]] void RaiseRangeError();

// A floating-point fault of one of the three floating-point kinds.
[[noreturn]] void RaiseFloatingPointError(ErrorKind kind, const void* location);

}  // namespace triliza
