// Where pictures come from: the textures directory, the program-wide default
// texture and default sprite, loading a picture file by name, and asking the
// user for a replacement when a picture file is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/pictures/sprite.h"
#include "engine/pictures/texture.h"
#include "engine/pictures/txname.h"

// The textures directory (ini TEXTURES DIRECTORY), ending in a backslash.
// Picture names in maps, sequences and dialogs are relative to it. Set by the
// game ini reader.
extern std::string TexturesDirectory;

// The program-wide defaults, held at indices 0 and 1 of every map's picture
// list. They live until FreeDefaultPictures and are never deleted by a list.
// Until defaults are set they are a NullTexture and a NullSprite named "".
extern Texture* DefaultTexture;
extern Sprite* DefaultSprite;
extern TxName DefaultTextureName;
extern TxName DefaultSpriteName;

// True for the two placeholders (tested by address, so it holds even while
// static objects are being destroyed at exit).
bool IsPlaceholderPicture(const Texture* t);

// Loads the defaults by their ini names (TEXTURES DEFAULT with
// LoadTextureFile, SPRITES DEFAULT with LoadSprite). All or nothing: on error
// the old defaults stay.
void LoadDefaultPictures(std::string_view textureName, std::string_view spriteName);
// Installs defaults made in code (the previous ones are freed).
void SetDefaultPictures(std::unique_ptr<Texture> texture, std::string_view textureName,
                        std::unique_ptr<Sprite> sprite, std::string_view spriteName);
// Frees the defaults and puts the placeholders back. Every picture list
// holding the old ones must be reset or gone first.
void FreeDefaultPictures();

// The path of a picture name under the textures directory, or none when the
// name escapes it (absolute, drive letter, "..") or names no existing file.
std::optional<std::string> TexturePath(std::string_view name);
// The path as the user sees it in messages: the directory string and the name.
std::string TextureDisplayPath(std::string_view name);

// Reads the picture in an open file: one picture record of any picture class.
std::unique_ptr<Texture> ReadTextureFrom(const std::string& path);

// A new picture from the file of that name; xmsg "Can't open <path>" when the
// name does not resolve, XStrmObj for a file that is not one good picture.
std::unique_ptr<Texture> LoadTextureFile(std::string_view name);
// As LoadTextureFile, but the object must be a Sprite or derived from it
// (XStrmObj reason 0 otherwise).
std::unique_ptr<Sprite> LoadSprite(std::string_view name);

// The editor's texture browser: given the name (in/out, relative to the
// textures directory) and the filter word (kind bits | 0x2000), returns true
// when the user picked a file. None installed: nothing is ever picked.
using TextureBrowser = std::function<bool(std::string& name, uint32_t flags)>;
void SetTextureBrowser(TextureBrowser browser);

// Called when a picture file named in a map cannot be opened. Unknown kinds
// get a notice only; otherwise the user is asked whether to pick another
// file, and on yes the browser runs. Returns true when name now names the
// chosen file. Answers false at once while modal prompts are held off.
bool AskForTexture(TxName& name);
