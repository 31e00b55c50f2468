/*
 * Serialises objects to and from byte buffers held in memory, with numbers in little-endian order.
 * Reads go through Need, which throws when fewer bytes remain than asked for; writes grow a vector
 * that SaveTo puts on disk as a whole. Classes register in a linked list, where ReadObject and
 * ReadInto look up a record's u16 id and WriteObject looks up the object's class name. ReadFrame
 * and WriteFrame work from one given class and don't use the list.
 */
#include "foundation/stream.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

// ---------------------------------------------------------------- XStrmObj

std::string XStrmObj::Text(uint32_t reason, const std::string& n1, const std::string& n2) {
    std::string t = "StramableObject: ";
    switch (reason) {
    case WrongId: return t + "Wrong " + "ID " + "expected " + n1 + " read " + n2;
    case DupId: return t + "Dup " + "ID " + n1 + ", " + n2;
    case BadId: return t + "Bad " + "ID " + "reading " + n1;
    case UnknownId: return t + "Unknown " + "ID " + "reading " + n1;
    case NoIdFor: return t + "Can't find " + "ID " + "for " + n1;
    default: return t + n1;
    }
}

XStrmObj::XStrmObj(uint32_t reason, const std::string& n1, const std::string& n2)
    : xmsg(Text(reason, n1, n2)), reason_(reason) {}

// ---------------------------------------------------------------- ibstream

ibstream::ibstream(std::vector<uint8_t> bytes, std::string name) : data_(std::move(bytes)), name_(std::move(name)) {}

ibstream::ibstream(const void* data, size_t size, std::string name)
    : data_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size), name_(std::move(name)) {}

bool ibstream::Open(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    auto size = fs::file_size(path, ec);
    if (ec || size > MaxStreamFileSize) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size && !f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return false;
    // Nothing in the stream changes until the whole file has been read, so a failed Open keeps the
    // earlier contents and position.
    data_ = std::move(bytes);
    pos_ = 0;
    name_ = path;
    context_.clear();
    return true;
}

ibstream ibstream::FromFile(const std::string& path) {
    ibstream s;
    if (!s.Open(path)) throw xmsg("Can't open " + path);
    return s;
}

void ibstream::Fail(const std::string& what) const { throw XStrmObj(XStrmObj::Other, what); }

void ibstream::Need(size_t n) {
    if (n > Remaining()) Fail(std::string("Unexpected end of file reading ") + Context());
}

void ibstream::Read(void* dst, size_t n) {
    Need(n);
    // An empty vector's data() may be null, and memcpy must not be given a null pointer even for 0
    // bytes.
    if (n) std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
}

void ibstream::Skip(size_t n) {
    Need(n);
    pos_ += n;
}

uint8_t ibstream::ReadU8() {
    Need(1);
    return data_[pos_++];
}

uint16_t ibstream::ReadU16() {
    Need(2);
    // The low byte comes first: 0x34, 0x12 gives 0x1234.
    uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
}

uint32_t ibstream::ReadU32() {
    Need(4);
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would run into the sign bit.
    uint32_t v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_ + 2]) << 16 |
                 uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
}

float ibstream::ReadF32() {
    uint32_t u = ReadU32();
    float f;
    // Takes over the 32 bits unchanged, without the aliasing trouble of a pointer cast.
    std::memcpy(&f, &u, 4);
    return f;
}

std::string ibstream::ReadName() {
    uint8_t len = ReadU8();
    // The string is built straight from the buffer, so the length has to be checked first.
    Need(len);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), len);
    pos_ += len;
    return s;
}

// ---------------------------------------------------------------- obstream

void obstream::Write(const void* src, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(src);
    data_.insert(data_.end(), p, p + n);
}

void obstream::WriteU16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Write(b, 2);
}

void obstream::WriteU32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Write(b, 4);
}

void obstream::WriteF32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteU32(u);
}

void obstream::WriteName(std::string_view s) {
    // The length goes out as a single byte, hence the limit of 255. The message quotes at most the
    // first 40 characters.
    if (s.size() > 255) throw XStrmObj(XStrmObj::Other, "Name too long to write: " + std::string(s.substr(0, 40)));
    WriteU8(static_cast<uint8_t>(s.size()));
    Write(s.data(), s.size());
}

static void FieldTooLarge(long long v, const char* what) {
    throw XStrmObj(XStrmObj::Other, std::string("Value ") + std::to_string(v) + " does not fit " + what);
}

void obstream::WriteU16Checked(long long v, const char* what) {
    // v arrives wide so that an out-of-range value is still visible here; after the cast, 65536
    // would be stored as 0.
    if (v < 0 || v > 0xFFFF) FieldTooLarge(v, what);
    WriteU16(static_cast<uint16_t>(v));
}

void obstream::WriteS16Checked(long long v, const char* what) {
    if (v < -32768 || v > 32767) FieldTooLarge(v, what);
    WriteS16(static_cast<int16_t>(v));
}

void obstream::WriteU8Checked(long long v, const char* what) {
    if (v < 0 || v > 0xFF) FieldTooLarge(v, what);
    WriteU8(static_cast<uint8_t>(v));
}

bool obstream::SaveTo(const std::string& path) const {
    // The temporary file sits beside the target, so the rename stays within one directory, and a
    // failed write leaves the old file alone. The process id keeps two running programs from
    // sharing a temporary name.
    std::string tmp = path + ".tmp~" + std::to_string(::getpid());
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) return false;
        bool ok = data_.empty() || std::fwrite(data_.data(), 1, data_.size(), f) == data_.size();
        // The calls stand to the left of && so that they run even after an earlier failure; fclose
        // in particular has to release the file.
        ok = (std::fflush(f) == 0) && ok;
        // The data is forced to disk before the rename, or a crash could leave the final name on
        // incomplete contents.
        ok = (::fsync(fileno(f)) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
        if (!ok) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

void obstream::SaveOrThrow(const std::string& path) const {
    if (!SaveTo(path)) throw xmsg("Can't create " + path);
}

// ---------------------------------------------------------------- registry

namespace {
// Constant-initialised, so it is already null if a static initialiser registers a class.
StreamableClass* g_head = nullptr;
}

// Leaves the list first, so that no link points to a destroyed record.
StreamableClass::~StreamableClass() { ClassRegistry::Unregister(*this); }

void ClassRegistry::Register(StreamableClass& cls) {
    // A second registration of the same record does nothing; without this test it would clash with
    // its own id.
    if (cls.linked) return;
    for (StreamableClass* r = g_head; r; r = r->next)
        if (r->id == cls.id) throw XStrmObj(XStrmObj::DupId, cls.name, r->name);
    cls.next = g_head;
    g_head = &cls;
    cls.linked = true;
}

void ClassRegistry::Unregister(StreamableClass& cls) {
    if (!cls.linked) return;
    // p points at the link that leads to the current record, so removing the head and removing a
    // later record take the same assignment.
    for (StreamableClass** p = &g_head; *p; p = &(*p)->next) {
        if (*p == &cls) {
            *p = cls.next;
            break;
        }
    }
    cls.next = nullptr;
    cls.linked = false;
}

const StreamableClass* ClassRegistry::FindById(uint32_t id) {
    for (StreamableClass* r = g_head; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

const StreamableClass* ClassRegistry::FindByName(std::string_view name) {
    for (StreamableClass* r = g_head; r; r = r->next)
        if (name == r->name) return r;
    return nullptr;
}

size_t ClassRegistry::Count() {
    size_t n = 0;
    for (StreamableClass* r = g_head; r; r = r->next) ++n;
    return n;
}

WR_STREAMABLE_ABSTRACT_IMPL(StreamableObject, 0);

std::unique_ptr<StreamableObject> ReadObject(ibstream& is, const char* expected, StreamableTest accepts) {
    uint16_t id = is.ReadU16();
    const StreamableClass* cls = ClassRegistry::FindById(id);
    if (!cls) throw XStrmObj(XStrmObj::UnknownId, expected);
    if (!cls->factory) throw XStrmObj(XStrmObj::Other, std::string("Can't create abstract class ") + cls->name);
    std::unique_ptr<StreamableObject> obj(cls->factory());
    // The new object is tested before its version and body are read. If it is of the wrong kind,
    // obj frees it as the exception leaves.
    if (accepts && !accepts(*obj)) throw XStrmObj(XStrmObj::WrongId, expected, obj->ClassName());
    ibstream::Reading r(is, cls->name);
    uint8_t version = is.ReadU8();
    obj->Read(is, version);
    return obj;
}

void ReadInto(ibstream& is, StreamableObject& obj) {
    uint16_t id = is.ReadU16();
    const StreamableClass* cls = ClassRegistry::FindById(id);
    if (!cls) throw XStrmObj(XStrmObj::UnknownId, obj.ClassName());
    // Names are compared by content, since equal names need not share an address.
    if (std::strcmp(cls->name, obj.ClassName()) != 0) throw XStrmObj(XStrmObj::WrongId, obj.ClassName(), cls->name);
    ibstream::Reading r(is, cls->name);
    uint8_t version = is.ReadU8();
    obj.Read(is, version);
}

void WriteObject(obstream& os, StreamableObject& obj) {
    const StreamableClass* cls = ClassRegistry::FindByName(obj.ClassName());
    // The lookup comes before the first byte goes out, so an unregistered class leaves the output
    // unchanged.
    if (!cls) throw XStrmObj(XStrmObj::NoIdFor, obj.ClassName());
    os.WriteU16(static_cast<uint16_t>(cls->id));
    os.WriteU8(cls->version);
    obj.Write(os);
}

uint8_t ReadFrame(ibstream& is, const StreamableClass& cls) {
    uint16_t id = is.ReadU16();
    if (id != cls.id) throw XStrmObj(XStrmObj::BadId, cls.name);
    return is.ReadU8();
}

void WriteFrame(obstream& os, const StreamableClass& cls) {
    os.WriteU16(static_cast<uint16_t>(cls.id));
    os.WriteU8(cls.version);
}
