// Any file handed to the desktop file reader must get a clear answer: refused with a
// message, or read into a desktop that writes back to the same text, that the program
// draws without an error and whose equations evaluate on its graphs.
// Run: build-fuzz/desktop_file_fuzz -dict=fuzz/desktop_file.dict fuzz-corpus/ examples/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "core/startup.h"
#include "desktop/desktop_file.h"
#include "desktop/drawing.h"
#include "equations/editor_window.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"
#include "platform/errors.h"

namespace {
quorvantix::HeadlessHost* host = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace quorvantix;
  host = new HeadlessHost;
  test_support::StartAtDesktop(*host);
  // Errors are only recorded, so that one raised by the drawing is seen here.
  InstallErrorTrap(nullptr);
  host->SetSettlePolls(1L << 40);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvantix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DesktopFile file;
  std::string message;
  if (!ParseDesktopFile(bytes, file, message)) {
    if (message.empty()) std::abort();
    return 0;
  }
  const std::string text = FormatDesktopFile(file);
  DesktopFile again;
  if (!ParseDesktopFile(text, again, message) || !(again == file) || FormatDesktopFile(again) != text) std::abort();

  ApplyDesktop(file, equationWindow, language.equationLines);
  ClearLastErrorRaised();
  RedrawDesktop();
  if (LastErrorRaised() != 0) std::abort();
  // One pass without and one with animation over the file's graphs; their errors
  // (an overflow, say) are the equations' and are only recorded.
  ParseEquations(file.equationLines + "\r");
  if (language.tokens.count > 0) {
    for (plotRun.animating = 0; plotRun.animating <= 1; ++plotRun.animating) {
      evaluator.lineGraph = 0;
      EvaluateTokens();
    }
  }
  return 0;
}
