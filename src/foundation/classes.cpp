#include "foundation/classes.h"

#include "foundation/stream.h"

void RegisterFoundationClasses() {
    ClassRegistry::Register(StreamableObject::Class);
}
