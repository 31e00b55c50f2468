// The map picture list: names and loaded pictures in parallel.
//
// Walls, rooms, things and effects store pictures as u16 indices into this
// list; the map file stores the names and the list loads the pictures when the
// map is read. Index 0 always holds the program-wide default texture and
// index 1 the default sprite. "Poly %i.ply" names stand for solid colours that
// need no file; names beginning with "*" stand for pictures stored inside the
// map record itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures/texture.h"
#include "engine/pictures/txname.h"
#include "foundation/stream.h"
#include "foundation/vector.h"

// An owning list of pictures, growth 10. It deletes the pictures it drops,
// except the two program-wide defaults, which it never deletes.
class TxFile : public IVector<Texture> {
public:
    static StreamableClass Class;

    TxFile() : IVector<Texture>(0, 10) {}
    ~TxFile();
    TxFile(const TxFile&) = delete;
    TxFile& operator=(const TxFile&) = delete;

    // Deletes every picture but the defaults and empties the list.
    void Clear();
    // Takes picture i out of the list, deleting it unless it is a default.
    void RemoveAt(uint32_t i);
    void Swap(TxFile& o);
};

class TextureFile {
public:
    // Self-framed record "TextureFile", version 0.
    static StreamableClass Class;

    // The lists hold the two defaults.
    TextureFile();
    ~TextureFile() = default;
    TextureFile(const TextureFile&) = delete;
    TextureFile& operator=(const TextureFile&) = delete;

    // Empties the list and puts the defaults back at 0 and 1; every other
    // picture is deleted.
    void Reset();

    // The picture of that name (ignoring case), or none.
    Texture* Find(std::string_view name) const;
    // The picture of that name, loaded and appended (and linked) when the
    // list lacks it. A file that cannot be opened is offered to AskForTexture;
    // declined, the default texture (wall kinds) or the default sprite is
    // returned and the list is not changed.
    Texture* Get(std::string_view name);
    // The stored name of a listed picture, or none.
    const TxName* GetName(const Texture* picture) const;
    // Index of a listed picture, or NotFound.
    uint32_t IndexOf(const Texture* picture) const;

    // Take a picture and its name out of the list and delete the picture;
    // indices 0 and 1, or a picture not listed, change nothing.
    void Remove(Texture* picture);
    void RemoveAt(uint32_t index);

    // Appends a picture the list then owns (for pictures made in the editor,
    // such as "* name" scaled references). Returns its index.
    uint32_t Add(std::string_view name, Texture* picture);

    // True when some listed picture draws through the given one.
    bool IsUsed(const Texture* picture) const;

    // Texture::Link / Unlink of every picture in list order; pictures appended
    // while linking are linked in the same pass.
    void Link();
    void Unlink();

    uint32_t Count() const { return pictures.Count(); }
    Texture* At(uint32_t i) const { return i < pictures.Count() ? pictures[i] : nullptr; }
    const TxName& NameAt(uint32_t i) const { return names[i]; }

    // The body: the names without the defaults, then every "*" picture.
    // Read is all or nothing: on error the list is left reset to the defaults.
    void Read(ibstream& is, uint8_t version);
    // Leaves the list unchanged, whatever happens.
    void Write(obstream& os) const;

    TxNameFile names;
    TxFile pictures;
};

// The record: own id (another is XStrmObj reason 2), version, body.
ibstream& operator>>(ibstream& is, TextureFile& tf);
obstream& operator<<(obstream& os, const TextureFile& tf);

// The current map's picture list, published by GameMap::MakeCurrent and
// GameMap::SelectSubMap; the pictures link their references and frames
// against it. None when no map is current.
extern TextureFile* CurrentTextures;

// Publishes a picture list as current for the life of the guard and puts the
// previous one back.
class CurrentTexturesScope {
public:
    explicit CurrentTexturesScope(TextureFile* tf) : old_(CurrentTextures) { CurrentTextures = tf; }
    ~CurrentTexturesScope() { CurrentTextures = old_; }
    CurrentTexturesScope(const CurrentTexturesScope&) = delete;
    CurrentTexturesScope& operator=(const CurrentTexturesScope&) = delete;

private:
    TextureFile* old_;
};

// The frames of a sequence: TextureFile::Get of the first n names in the
// current list. Empty when no list is current. A sequence without frames or
// one that comes back as its own frame is rejected (RejectSequence).
std::vector<Texture*> LinkFrameNames(const Texture& seq, const TxNameFile& names, uint32_t n);
// Raises XStrmObj reason 5 "Bad picture sequence <its name>: <why>".
[[noreturn]] void RejectSequence(const Texture& seq, const std::string& why);

// True when the name has the form "Poly %i.ply" (scanf rules for %i); the
// colour is the number's low 8 bits.
bool ParsePolyName(std::string_view name, uint8_t& colour);
