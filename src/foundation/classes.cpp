/*
 * Hands the foundation's persistent classes to the class registry, one explicit call each, with
 * StreamableObject ahead of the rest.
 */
#include "foundation/classes.h"

#include "foundation/font.h"
#include "foundation/palette.h"
#include "foundation/rect.h"
#include "foundation/stream.h"

void RegisterFoundationClasses() {
    ClassRegistry::Register(StreamableObject::Class);
    ClassRegistry::Register(Palette::Class);
    ClassRegistry::Register(Rect::Class);
    ClassRegistry::Register(Font::Class);
}
