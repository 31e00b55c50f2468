/*
 * Turns picture names into paths under the textures directory, reads pictures from there, and owns
 * the default texture and sprite. TexturePath resolves a name, OpenTexture opens the result or
 * throws, and LoadTextureFile and LoadSprite read one object from that stream. The two default
 * pointers start at static placeholders, and every replacement passes through FreeDefaultPictures,
 * which points them back there first. AskForTexture only changes the name it is given and loads
 * nothing itself.
 */
#include "engine/pictures/txload.h"

#include "engine/pictures/poly.h"
#include "platform/paths.h"
#include "platform/prompt.h"

std::string TexturesDirectory = "textures\\";

namespace {

// The defaults until real ones are set. Constant-initialised, so that picture
// lists built during static initialisation already find them.
class PlaceholderTexture final : public NullTexture {
public:
    constexpr PlaceholderTexture() { programWide_ = true; }
};
class PlaceholderSprite final : public NullSprite {
public:
    constexpr PlaceholderSprite() { programWide_ = true; }
};
constinit PlaceholderTexture g_placeholderTexture;
constinit PlaceholderSprite g_placeholderSprite;

TextureBrowser g_browser;

// Frees a default unless it is a placeholder.
void FreeDefault(Texture* t) {
    // The placeholders are static objects, so deleting one would be undefined behaviour.
    if (!IsPlaceholderPicture(t)) delete t;
}

}  // namespace

constinit Texture* DefaultTexture = &g_placeholderTexture;
constinit Sprite* DefaultSprite = &g_placeholderSprite;
TxName DefaultTextureName;
TxName DefaultSpriteName;

bool IsPlaceholderPicture(const Texture* t) { return t == &g_placeholderTexture || t == &g_placeholderSprite; }

void SetDefaultPictures(std::unique_ptr<Texture> texture, std::string_view textureName,
                        std::unique_ptr<Sprite> sprite, std::string_view spriteName) {
    // Both pointers are back at the placeholders after this, so a null argument leaves that
    // default as a placeholder with an empty name.
    FreeDefaultPictures();
    if (texture) {
        texture->SetProgramWide(true);
        DefaultTexture = texture.release();
        DefaultTextureName = TxName(textureName);
    }
    if (sprite) {
        sprite->SetProgramWide(true);
        DefaultSprite = sprite.release();
        DefaultSpriteName = TxName(spriteName);
    }
}

void FreeDefaultPictures() {
    FreeDefault(DefaultTexture);
    FreeDefault(DefaultSprite);
    DefaultTexture = &g_placeholderTexture;
    DefaultSprite = &g_placeholderSprite;
    DefaultTextureName = TxName();
    DefaultSpriteName = TxName();
}

void LoadDefaultPictures(std::string_view textureName, std::string_view spriteName) {
    // Both files are read into local owners before anything is replaced. If the sprite throws, the
    // new texture is freed and the current defaults are untouched.
    std::unique_ptr<Texture> t = LoadTextureFile(textureName);
    std::unique_ptr<Sprite> s = LoadSprite(spriteName);
    SetDefaultPictures(std::move(t), textureName, std::move(s), spriteName);
}

std::optional<std::string> TexturePath(std::string_view name) {
    // TxName would cut a longer name to 255 characters and so name a different file; such a name
    // is refused here instead.
    if (name.empty() || name.size() > TxName::MaxLength) return std::nullopt;
    return Paths::ResolveUnder(TexturesDirectory, name);
}

std::string TextureDisplayPath(std::string_view name) { return TexturesDirectory + std::string(name); }

namespace {
ibstream OpenTexture(std::string_view name) {
    std::optional<std::string> path = TexturePath(name);
    ibstream is;
    // A name that does not resolve and a file that does not open end in the same message.
    if (!path || !is.Open(*path)) throw xmsg("Can't open " + TextureDisplayPath(name));
    return is;
}
}  // namespace

std::unique_ptr<Texture> ReadTextureFrom(const std::string& path) {
    ibstream is;
    if (!is.Open(path)) throw xmsg("Can't open " + path);
    return ReadTexture(is);
}

std::unique_ptr<Texture> LoadTextureFile(std::string_view name) {
    ibstream is = OpenTexture(name);
    return ReadTexture(is);
}

std::unique_ptr<Sprite> LoadSprite(std::string_view name) {
    ibstream is = OpenTexture(name);
    return ReadTyped<Sprite>(is);
}

void SetTextureBrowser(TextureBrowser browser) { g_browser = std::move(browser); }

bool AskForTexture(TxName& name) {
    if (!ModalPromptsAllowed()) return false;
    TextureKind kind = TextureKindFromName(name.str());
    if (!kind) {
        ShowPrompt("Unknown texture type:\n" + name.str() + "\nDefault texture will get loaded instead !", "ERROR",
                   PromptButtons::Ok, PromptIcon::Stop);
        return false;
    }
    PromptAnswer a = ShowPrompt("Can't open texture:\n" + name.str() +
                                    ".\nIf You don't select another texture the\ndefault texture will get loaded "
                                    "instead !\n\nSelect another texture ?",
                                "ERROR", PromptButtons::YesNo, PromptIcon::Stop);
    if (a != PromptAnswer::Yes || !g_browser) return false;
    // The browser edits a copy, so name keeps its old value on each path that returns false.
    std::string buffer = name.str();
    if (!g_browser(buffer, kind | 0x2000)) return false;
    // Set would silently cut an overlong choice, leaving a name the user did not pick.
    if (buffer.empty() || buffer.size() > TxName::MaxLength) return false;
    name.Set(buffer);
    return true;
}
