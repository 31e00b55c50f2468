#include "datakit.h"

namespace datakit {

void WritePictures(const Output&) {}

}  // namespace datakit
