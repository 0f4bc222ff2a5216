/*
 * Checks the report text for a fatal error and the messages that belong to I/O error numbers.
 * FailureReportText puts the error kind, module and address on one line and the message on the
 * next. IoErrorMessage supplies such a message from a number, and the first test joins the two for
 * numbers 106 and 104.
 */
#include "frame/failure_report.h"

#include <gtest/gtest.h>

namespace triliza {
namespace {

// A period is added only to a message that is not empty and does not already end with one, so the
// EZeroDivide report stops right after the line end.
TEST(FailureReport, TextAndPeriodRule) {
  const struct {
    FatalError error;
    const char* text;
  } cases[] = {
      {{ErrorKind::EInOutError, IoErrorMessage(106), nullptr},
       "Exception EInOutError in module triliza at 0001A2B0.\r\nInvalid numeric input."},
      {{ErrorKind::EInOutError, IoErrorMessage(104), nullptr},
       "Exception EInOutError in module triliza at 0001A2B0.\r\nI/O error 104."},
      {{ErrorKind::ERangeError, "Range check error", nullptr},
       "Exception ERangeError in module triliza at 0001A2B0.\r\nRange check error."},
      {{ErrorKind::EOverflow, "Ends with one.", nullptr},
       "Exception EOverflow in module triliza at 0001A2B0.\r\nEnds with one."},
      {{ErrorKind::EZeroDivide, "", nullptr},
       "Exception EZeroDivide in module triliza at 0001A2B0.\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureReportText(c.error, "/usr/local/games/triliza", 0x1A2B0), c.text);
  }
}

TEST(FailureReport, TheModuleIsTheFileNameInWindows1253) {
  const FatalError error{ErrorKind::EInvalidOp, "Invalid floating point operation", nullptr};
  EXPECT_EQ(FailureReportText(error, "/opt/Ωmega/τρίλιζα", 0),
            "Exception EInvalidOp in module \xF4\xF1\xDF\xEB\xE9\xE6\xE1 at 00000000.\r\n"
            "Invalid floating point operation.");
  // The address is padded to eight hex digits: 0xABCDEF becomes 00ABCDEF, and 40 characters reach
  // just its first zero.
  EXPECT_EQ(FailureReportText(error, "bare", 0xABCDEF).substr(0, 40),
            "Exception EInvalidOp in module bare at 0");
}

TEST(IoErrorMessage, TheTableAndOtherNumbers) {
  EXPECT_EQ(IoErrorMessage(2), "File not found");
  EXPECT_EQ(IoErrorMessage(3), "Invalid filename");
  EXPECT_EQ(IoErrorMessage(4), "Too many open files");
  EXPECT_EQ(IoErrorMessage(5), "File access denied");
  EXPECT_EQ(IoErrorMessage(100), "Read beyond end of file");
  EXPECT_EQ(IoErrorMessage(101), "Disk full");
  EXPECT_EQ(IoErrorMessage(106), "Invalid numeric input");
  EXPECT_EQ(IoErrorMessage(0), "I/O error 0");
  EXPECT_EQ(IoErrorMessage(-7), "I/O error -7");
}

}  // namespace
}  // namespace triliza
