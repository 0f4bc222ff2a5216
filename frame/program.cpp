#include "frame/program.h"

#include <cstdlib>

#include "frame/failure_report.h"
#include "frame/fatal_error.h"
#include "frame/io_result.h"
#include "frame/module_location.h"
#include "frame/program_stop.h"
#include "text/host_text.h"

namespace triliza {

namespace {

// The terminal comes first: the channels and the default title, the program file's path, which
// the terminal reads only if the window needs it before the program sets a title of its own.
std::string DefaultTitle() {
  return HostTextToCp1253(ProgramFilePath());
}

// The block on a terminal that is ready, then the end-of-program handling; gives the exit code.
int RunBlock(Terminal& terminal, Display& display, const ProgramBlock& block) {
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

// The end of a process whose run stopped where it stands.
class ProcessExit final : public ProcessEnd {
 public:
  ProcessExit(Terminal& terminal, const ProcessFinish& finish)
      : terminal_(terminal), finish_(finish) {}

  [[noreturn]] void End(int exit_code) override {
    terminal_.EndOfProgram();
    std::exit(finish_(exit_code));
  }

 private:
  Terminal& terminal_;
  const ProcessFinish& finish_;
};

}  // namespace

int RunProgram(Display& display, const ProgramBlock& block) {
  IoResult = 0;
  Terminal terminal(display, DefaultTitle);
  return RunBlock(terminal, display, block);
}

void RunProcess(Display& display, const ProgramBlock& block, const ProcessFinish& finish) {
  IoResult = 0;
  Terminal terminal(display, DefaultTitle);
  ProcessExit process_exit(terminal, finish);
  terminal.EndProcessAtClose(process_exit);
  std::exit(finish(RunBlock(terminal, display, block)));
}

}  // namespace triliza
