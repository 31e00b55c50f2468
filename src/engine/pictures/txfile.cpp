/*
 * Keeps a map's pictures and their names in two parallel lists, so one index serves both and a
 * change to one must be matched in the other. Get looks a name up and, if it is missing, loads,
 * appends and links the picture, which may call Get again for a sequence's frames. Read builds
 * both lists aside and swaps them in, leaving stored references and frames to be resolved by Link.
 * Linking and writing publish the list as CurrentTextures, because the pictures look up their
 * indices there.
 */
#include "engine/pictures/txfile.h"

#include <cstdlib>
#include <utility>

#include "engine/pictures/poly.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txload.h"

StreamableClass TxFile::Class("TxFile", nullptr, 0);
StreamableClass TextureFile::Class("TextureFile", nullptr, 0);

namespace {

// Pictures loading pictures (a sequence's frames) nest no deeper than this.
constexpr int MaxGetDepth = 8;
// Counts the nested Get calls that have gone on to load a picture, whichever list they belong to.
int g_getDepth = 0;

// Takes the count back on every way out, including an exception from a nested load.
struct DepthGuard {
    DepthGuard() { ++g_getDepth; }
    ~DepthGuard() { --g_getDepth; }
};

bool IsWallKind(std::string_view name) { return TextureKindFromName(name) & TxKind::WallKinds; }

// The list never deletes the program-wide defaults (the placeholders are
// recognised by address first, as they may already be gone at exit).
bool Spared(const Texture* t) { return !t || IsPlaceholderPicture(t) || t->IsProgramWide(); }

}  // namespace

// ------------------------------------------------------------------ TxFile

TxFile::~TxFile() { Clear(); }

// Empties the list but keeps its storage, so data and limit stay as they are.
void TxFile::Clear() {
    for (uint32_t i = 0; i < count; ++i) {
        if (!Spared(data[i])) delete data[i];
        data[i] = nullptr;
    }
    count = 0;
}

void TxFile::RemoveAt(uint32_t i) {
    if (i >= count) return;
    Texture* p = data[i];
    // Detached with NoDelete, so that the choice to delete stays with Spared.
    IVector<Texture>::DetachAt(i, NoDelete);
    if (!Spared(p)) delete p;
}

// Ownership changes hands with the pointers; no picture is copied or deleted.
void TxFile::Swap(TxFile& o) {
    std::swap(data, o.data);
    std::swap(limit, o.limit);
    std::swap(count, o.count);
    std::swap(delta, o.delta);
}

// ------------------------------------------------------------- TextureFile

TextureFile::TextureFile() { Reset(); }

void TextureFile::Reset() {
    pictures.Clear();
    names.Clear();
    names.Add(DefaultTextureName);
    names.Add(DefaultSpriteName);
    pictures.Add(DefaultTexture);
    pictures.Add(DefaultSprite);
}

Texture* TextureFile::Find(std::string_view name) const {
    for (uint32_t i = 0; i < names.Count() && i < pictures.Count(); ++i)
        if (names[i].Equals(name)) return pictures[i];
    return nullptr;
}

uint32_t TextureFile::IndexOf(const Texture* picture) const {
    if (!picture) return NotFound;
    // The first match wins. Read may put a default at later indices too, and a reference to one of
    // those is written as 0 or 1.
    for (uint32_t i = 0; i < pictures.Count(); ++i)
        if (pictures[i] == picture) return i;
    return NotFound;
}

const TxName* TextureFile::GetName(const Texture* picture) const {
    uint32_t i = IndexOf(picture);
    return i == NotFound ? nullptr : &names[i];
}

uint32_t TextureFile::Add(std::string_view name, Texture* picture) {
    if (!picture) return NotFound;
    // A picture already listed keeps its index and its old name; a second entry would lead to
    // deleting it twice.
    uint32_t i = IndexOf(picture);
    if (i != NotFound) return i;
    names.Add(TxName(name));
    pictures.Add(picture);
    return pictures.Count() - 1;
}

Texture* TextureFile::Get(std::string_view name) {
    if (Texture* t = Find(name)) return t;
    uint8_t colour;
    // Solid colours need no file and return before the depth test.
    if (ParsePolyName(name, colour)) return At(Add(name, new Poly(colour)));

    // Eight nested loads may be open; the ninth throws.
    if (g_getDepth >= MaxGetDepth)
        throw XStrmObj(XStrmObj::Other, "Pictures nested too deeply loading " + std::string(name));
    DepthGuard depth;

    TxName n(name);
    std::optional<std::string> path = TexturePath(n.str());
    if (!path) {
        if (!AskForTexture(n)) return IsWallKind(name) ? DefaultTexture : static_cast<Texture*>(DefaultSprite);
        // The name may have changed in AskForTexture, so the list is searched again before a file
        // is loaded.
        if (Texture* t = Find(n.str())) return t;
        path = TexturePath(n.str());
        if (!path) throw panic("Can't open " + TextureDisplayPath(n.str()), "GAMESRC\\TXFILE", 103);
    }
    std::unique_ptr<Texture> t = ReadTextureFrom(*path);
    // Listed before it links, so that a sequence whose frames name it again
    // finds it instead of loading it without end.
    Texture* raw = t.get();
    Add(n.str(), t.release());
    try {
        CurrentTexturesScope scope(this);
        raw->Link();
    } catch (...) {
        // The picture that failed to link is taken out and deleted, but frames it had already
        // loaded stay listed.
        RemoveAt(IndexOf(raw));
        throw;
    }
    return raw;
}

void TextureFile::RemoveAt(uint32_t index) {
    if (index < 2 || index >= pictures.Count()) return;
    Texture* p = pictures[index];
    // The others drop their pointers before the picture is deleted, or they would dangle. A
    // default is not deleted, so pointers to it stay valid.
    if (!Spared(p))
        for (uint32_t i = 0; i < pictures.Count(); ++i)
            if (i != index && pictures[i]) pictures[i]->Forget(p);
    names.DetachAt(index);
    pictures.RemoveAt(index);
}

void TextureFile::Remove(Texture* picture) {
    uint32_t i = IndexOf(picture);
    if (i != NotFound) RemoveAt(i);
}

bool TextureFile::IsUsed(const Texture* picture) const {
    if (!picture) return false;
    for (uint32_t i = 0; i < pictures.Count(); ++i) {
        const Texture* t = pictures[i];
        if (!t || t == picture) continue;
        // References answer through Uses and sequences through HasFrame, so both are asked.
        if (t->Uses(picture)) return true;
        if (const auto* s = dynamic_cast<const Sprite*>(t); s && s->HasFrame(picture)) return true;
    }
    return false;
}

void TextureFile::Link() {
    CurrentTexturesScope scope(this);
    // Linking a sequence can append pictures through Get, so the count is read anew on each pass
    // and the walk goes by index.
    for (uint32_t i = 0; i < pictures.Count(); ++i) pictures[i]->Link();
}

void TextureFile::Unlink() {
    CurrentTexturesScope scope(this);
    for (uint32_t i = 0; i < pictures.Count(); ++i) pictures[i]->Unlink();
}

void TextureFile::Read(ibstream& is, uint8_t) {
    try {
        TxNameFile nm;
        nm.Read(is);
        // The stored names leave out the defaults. Adding the sprite and then the texture at the
        // front puts them at 1 and 0, and the first stored name at 2.
        nm.AddAt(DefaultSpriteName, 0);
        nm.AddAt(DefaultTextureName, 0);
        TxFile px;
        px.Add(DefaultTexture);
        px.Add(DefaultSprite);
        for (uint32_t i = 2; i < nm.Count(); ++i) {
            TxName& name = nm[i];
            uint8_t colour;
            std::unique_ptr<Texture> t;
            if (ParsePolyName(name.str(), colour)) {
                t = std::make_unique<Poly>(colour);
            } else if (!name.empty() && name.str()[0] == '*') {
                t = ReadTexture(is);
            } else {
                std::optional<std::string> path = TexturePath(name.str());
                if (!path) {
                    if (!AskForTexture(name)) {
                        bool wall = IsWallKind(name.str());
                        // The slot is kept and renamed to the default, so later indices do not
                        // move and the next write stores the name of the picture really used.
                        name = wall ? DefaultTextureName : DefaultSpriteName;
                        px.Add(wall ? DefaultTexture : DefaultSprite);
                        continue;
                    }
                    path = TexturePath(name.str());
                    if (!path) throw panic("Can't open " + TextureDisplayPath(name.str()), "GAMESRC\\TXFILE", 315);
                }
                t = ReadTextureFrom(*path);
            }
            // Released only after Add has returned; if Add throws, t still frees the picture.
            px.Add(t.get());
            t.release();
        }
        // nm and px now hold the old lists, and px deletes the old pictures when it goes out of
        // scope.
        names.Swap(nm);
        pictures.Swap(px);
    } catch (...) {
        Reset();
        throw;
    }
}

void TextureFile::Write(obstream& os) const {
    // Stored references write their targets' indices in this list.
    CurrentTexturesScope scope(const_cast<TextureFile*>(this));
    names.Write(os, 2);
    // Only pictures stored in the map have a record here; the rest are made again from their
    // names.
    for (uint32_t i = 2; i < names.Count() && i < pictures.Count(); ++i)
        if (!names[i].empty() && names[i].str()[0] == '*') WriteObject(os, *pictures[i]);
}

ibstream& operator>>(ibstream& is, TextureFile& tf) {
    ibstream::Reading r(is, "TextureFile");
    uint8_t version;
    // An error in the frame comes before Read and its own handler, so the list is reset here as
    // well.
    try {
        version = ReadFrame(is, TextureFile::Class);
    } catch (...) {
        tf.Reset();
        throw;
    }
    tf.Read(is, version);
    return is;
}

obstream& operator<<(obstream& os, const TextureFile& tf) {
    WriteFrame(os, TextureFile::Class);
    tf.Write(os);
    return os;
}

// ---------------------------------------------------------------- helpers

bool ParsePolyName(std::string_view name, uint8_t& colour) {
    // As scanf "Poly %i.ply": the literal word, then blanks, then a decimal,
    // 0x-hexadecimal or 0-octal number; what follows the number is not tested.
    if (name.substr(0, 4) != "Poly") return false;
    std::string rest(name.substr(4));
    const char* p = rest.c_str();
    char* end = nullptr;
    // Base 0 takes the number's base from its prefix: "Poly 0x1F.ply" gives 31, "Poly 010.ply"
    // gives 8, and "Poly 300.ply" keeps the low 8 bits, 44.
    long long v = std::strtoll(p, &end, 0);
    if (end == p) return false;
    colour = static_cast<uint8_t>(static_cast<unsigned long long>(v) & 0xFF);
    return true;
}

[[noreturn]] void RejectSequence(const Texture& seq, const std::string& why) {
    // With no current list, or for a sequence not listed in it, the message goes out without a
    // name.
    const TxName* n = CurrentTextures ? CurrentTextures->GetName(&seq) : nullptr;
    std::string text = "Bad picture sequence";
    if (n) text += " " + n->str();
    throw XStrmObj(XStrmObj::Other, text + ": " + why);
}

std::vector<Texture*> LinkFrameNames(const Texture& seq, const TxNameFile& names, uint32_t n) {
    std::vector<Texture*> out;
    // With no current list the result is empty rather than an error, and SpriteSeq::Link then
    // leaves its frames alone.
    if (!CurrentTextures) return out;
    if (n == 0) RejectSequence(seq, "no frames");
    out.reserve(n);
    for (uint32_t i = 0; i < n && i < names.Count(); ++i) {
        Texture* t = CurrentTextures->Get(names[i].str());
        if (t == &seq) RejectSequence(seq, "it names itself as frame " + names[i].str());
        out.push_back(t);
    }
    return out;
}
