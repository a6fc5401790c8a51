// Not built yet: placeholder so the program links.
#include "equations/editor_window.h"

namespace quorvantix {

EquationWindowState equationWindow;
void EditEquations(std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&, std::string&, std::int16_t& result) { result = kEditorLeave; }

}  // namespace quorvantix
