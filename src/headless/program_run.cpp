// Running the whole program on a headless host.
#include "headless/program_run.h"

#include "core/program_state.h"
#include "core/startup.h"
#include "platform/host.h"

namespace quorvantix::test_support {

void FreshProgram(HeadlessHost& host) {
  ResetProgramState();
  InstallHost(&host);
}

// StartUp is left by exception: ScriptEnded gives false, ProgramEnded true. A plain return from
// StartUp also gives false.
bool RunProgramScript() {
  try {
    StartUp();
  } catch (const ScriptEnded&) {
    return false;
  } catch (const ProgramEnded&) {
    return true;
  }
  return false;
}

void StartAtDesktop(HeadlessHost& host) {
  FreshProgram(host);
  // The key goes in before the run, which hands back control only once StartUp has ended.
  host.Key("a");
  RunProgramScript();
}

}  // namespace quorvantix::test_support
