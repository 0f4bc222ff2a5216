/*
 * Builds the text of a fatal error's report and shows it in a message box. ShowFailureReport
 * resolves the error's code address to a module and offset, and FailureReportText turns these and
 * the error into two lines.
 */
#include "frame/failure_report.h"

#include <cstdio>

#include "frame/module_location.h"
#include "text/host_text.h"

namespace triliza {

std::string FailureReportText(const FatalError& error, std::string_view module_path,
                              std::uintptr_t offset) {
  // Either separator ends the directory part; a path with neither is used whole.
  const std::size_t slash = module_path.find_last_of("/\\");
  const std::string_view file =
      slash == std::string_view::npos ? module_path : module_path.substr(slash + 1);

  // Eight digits and the terminating NUL; offset 0x123456789 keeps its low 32 bits and prints as
  // 23456789.
  std::array<char, 9> hex{};
  std::snprintf(hex.data(), hex.size(), "%08X", static_cast<unsigned>(offset & 0xFFFFFFFFu));

  const std::string& message = error.message;
  const bool needs_period = !message.empty() && message.back() != '.';
  std::string text = "Exception ";
  text += ErrorKindName(error.kind);
  text += " in module ";
  text += HostTextToCp1253(file);
  text += " at ";
  text += hex.data();
  text += ".\r\n";  // the format's LF, turned into CR LF
  text += message;
  if (needs_period) text += '.';
  return text;
}

void ShowFailureReport(const FatalError& error, Display& display) {
  const ModuleLocation module = LocateCode(error.location);
  display.ShowMessageBox(kFailureReportTitle, FailureReportText(error, module.path, module.offset));
}

}  // namespace triliza
