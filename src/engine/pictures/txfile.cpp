#include "engine/pictures/txfile.h"

StreamableClass TxFile::Class("TxFile", nullptr, 0);
StreamableClass TextureFile::Class("TextureFile", nullptr, 0);

TextureFile* CurrentTextures = nullptr;

TxFile::~TxFile() { Clear(); }
void TxFile::Clear() { this->count = 0; }
void TxFile::RemoveAt(uint32_t i) { IVector<Texture>::DetachAt(i); }
void TxFile::Swap(TxFile&) {}

TextureFile::TextureFile() {}
void TextureFile::Reset() {}
Texture* TextureFile::Find(std::string_view) const { return nullptr; }
Texture* TextureFile::Get(std::string_view) { return nullptr; }
const TxName* TextureFile::GetName(const Texture*) const { return nullptr; }
uint32_t TextureFile::IndexOf(const Texture*) const { return NotFound; }
void TextureFile::Remove(Texture*) {}
void TextureFile::RemoveAt(uint32_t) {}
uint32_t TextureFile::Add(std::string_view, Texture*) { return NotFound; }
bool TextureFile::IsUsed(const Texture*) const { return false; }
void TextureFile::Link() {}
void TextureFile::Unlink() {}
void TextureFile::Read(ibstream&, uint8_t) {}
void TextureFile::Write(obstream&) const {}
ibstream& operator>>(ibstream& is, TextureFile&) { return is; }
obstream& operator<<(obstream& os, const TextureFile&) { return os; }
bool ParsePolyName(std::string_view, uint8_t&) { return false; }
