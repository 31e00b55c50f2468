#include "datakit.h"

namespace datakit {

void WriteSounds(const Output&) {}

}  // namespace datakit
