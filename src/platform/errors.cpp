// Numbered errors: the installed trap and the record of the last one.
#include "platform/errors.h"

namespace quorvantix {

namespace {
ErrorTrap installedTrap = nullptr;
int lastError = 0;
}  // namespace

void InstallErrorTrap(ErrorTrap trap) { installedTrap = trap; }

void RaiseError(int errorNumber) {
  lastError = errorNumber;
  if (installedTrap != nullptr) installedTrap(errorNumber);
}

int LastErrorRaised() { return lastError; }
void ClearLastErrorRaised() { lastError = 0; }

}  // namespace quorvantix
