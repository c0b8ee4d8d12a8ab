#include "platform/store/store_durability.h"

namespace qv {

void commitWritten() {}

}  // namespace qv
