// The one modal question box.
#pragma once

#include <string>

namespace quorvantix {

inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Shows the title, the prompt and the buttons Yes and No; 6 for Yes, 7 for No.
int ShowMessageBox(const std::string& prompt, const std::string& title);

}  // namespace quorvantix
