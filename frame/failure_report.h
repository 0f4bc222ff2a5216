// The one report a failure gets before the program stops.
#pragma once

#include <string>

#include "frame/fatal_error.h"
#include "frame/display.h"

namespace triliza {

inline constexpr std::string_view kFailureReportTitle = "Application Error";

// "Exception <kind> in module <file> at <offset>." and the message with its period, on two lines
// ended by CR LF (Windows-1253). `module_file` is the module's path in the host's encoding.
std::string FailureReportText(const FatalError& error, std::string_view module_path,
                              std::uintptr_t offset);

// Shows the report as a modal message box; returns once the user has dismissed it.
void ShowFailureReport(const FatalError& error, Display& display);

}  // namespace triliza
