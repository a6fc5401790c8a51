// The image stores.
#include "platform/images.h"

namespace quorvantix {

ImageStores images;

}  // namespace quorvantix
