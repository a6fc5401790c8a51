// The question box through the installed host.
#include "platform/message_box.h"

#include "platform/host.h"

namespace quorvantix {

int ShowMessageBox(const std::string& prompt, const std::string& title) {
  return CurrentHost().AskYesNo(prompt, title) == kAnswerYes ? kAnswerYes : kAnswerNo;
}

}  // namespace quorvantix
