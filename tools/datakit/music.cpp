#include "datakit.h"

namespace datakit {

void WriteMusic(const Output&) {}

}  // namespace datakit
