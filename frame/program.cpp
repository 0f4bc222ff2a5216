#include "frame/program.h"

#include "frame/failure_report.h"
#include "frame/fatal_error.h"
#include "frame/io_result.h"
#include "frame/module_location.h"
#include "frame/program_stop.h"
#include "text/host_text.h"

namespace triliza {

int RunProgram(Display& display, const ProgramBlock& block) {
  IoResult = 0;
  // The terminal comes first: the channels and the default title, the program file's path.
  Terminal terminal(display, HostTextToCp1253(ProgramFilePath()));
  int exit_code = kExitNormal;
  // The last-chance handler: every failure and every stop arrives here.
  try {
    block(terminal);  // a block that ends without TermClose is a normal end too
  } catch (const ProgramStop& stop) {
    exit_code = stop.exit_code;
  } catch (const FatalError& error) {
    ShowFailureReport(error, display);
    exit_code = kExitFailure;
  }
  terminal.EndOfProgram();
  return exit_code;
}

}  // namespace triliza
