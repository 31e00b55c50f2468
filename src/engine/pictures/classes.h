// The explicit registration list of the picture classes.
#pragma once

// Registers Texture and every picture class, TxName, TxNameFile, TxFile and
// TextureFile.
void RegisterPictureClasses();
