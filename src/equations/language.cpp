// Not built yet: placeholder so the program links.
#include "equations/language.h"

namespace quorvantix {

LanguageState language;
void ParseEquations(const std::string&) {}
std::int16_t FindVariable(const std::string&) { return 0; }

}  // namespace quorvantix
