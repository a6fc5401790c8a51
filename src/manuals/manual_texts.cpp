// The lines of the four manuals by manual number, as the Manuals menu numbers them.
#include "manuals/manual_texts.h"

#include "manuals/manuals.h"

namespace quorvantix {

std::span<const std::string_view> ManualLines(int manualNumber) {
  switch (manualNumber) {
    case 1: return kSoftwareManual;
    case 2: return kHardwareManual;
    case 3: return kExamplesManual;
    case 4: return kProductInfoManual;
    default: return {};
  }
}

}  // namespace quorvantix
