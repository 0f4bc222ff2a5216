// The I/O result: 0 while no I/O error is pending, set by failing reads and inspected by CheckIO.
#pragma once

namespace triliza {

inline thread_local int IoResult = 0;

// The I/O error numbers that the failure report names by their message.
inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoInvalidFilename = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoFileAccessDenied = 5;
inline constexpr int kIoReadBeyondEndOfFile = 100;
inline constexpr int kIoDiskFull = 101;
inline constexpr int kIoInvalidNumericInput = 106;

}  // namespace triliza
