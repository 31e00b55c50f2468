// Binary streams, the record frame, the class registry and XStrmObj.
//
// Every file of the system's own formats is a sequence of records: u16 class id,
// u8 class version, then the class's body; integers little-endian, unpadded.
// ibstream reads a whole file into memory and raises XStrmObj on any short read,
// so a truncated file is always an error and never leaves fields undefined.
// obstream collects the bytes and writes them to a temporary file that replaces
// the target only once complete.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/except.h"

// The persistence exception: "StramableObject: " and the reason's text.
class XStrmObj : public xmsg {
public:
    enum Reason : uint32_t { WrongId = 0, DupId = 1, BadId = 2, UnknownId = 3, NoIdFor = 4, Other = 5 };
    XStrmObj(uint32_t reason, const std::string& name1, const std::string& name2 = {});
    uint32_t Reason() const noexcept { return reason_; }
    static std::string Text(uint32_t reason, const std::string& name1, const std::string& name2);

private:
    uint32_t reason_;
};

// Largest file the readers take into memory.
inline constexpr size_t MaxStreamFileSize = 512u * 1024u * 1024u;

class ibstream {
public:
    ibstream() = default;
    explicit ibstream(std::vector<uint8_t> bytes, std::string name = {});
    ibstream(const void* data, size_t size, std::string name = {});

    // Reads the whole file; false when it cannot be opened or is too large.
    bool Open(const std::string& path);
    // As Open, but raises xmsg "Can't open <path>" on failure.
    static ibstream FromFile(const std::string& path);

    void Read(void* dst, size_t n);
    uint8_t ReadU8();
    int8_t ReadS8() { return static_cast<int8_t>(ReadU8()); }
    uint16_t ReadU16();
    int16_t ReadS16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32();
    int32_t ReadS32() { return static_cast<int32_t>(ReadU32()); }
    float ReadF32();
    // A name: u8 length, then the characters.
    std::string ReadName();
    void Skip(size_t n);

    size_t Tell() const { return pos_; }
    size_t Size() const { return data_.size(); }
    size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }
    const std::string& FileName() const { return name_; }

    // Raises the "Unexpected end of file" error unless n more bytes are there.
    // Readers call it before allocating for a count read from the file.
    void Need(size_t n);
    // Raises XStrmObj reason 5 naming the record being read.
    [[noreturn]] void Fail(const std::string& what) const;

    // The innermost record being read, for error texts.
    const char* Context() const { return context_.empty() ? "file" : context_.back(); }

    // How deeply records may nest in one stream. The deepest real files nest
    // about ten records; the cap keeps a hostile chain of container records
    // from exhausting the stack.
    static constexpr size_t MaxDepth = 64;

    // Marks the record being read for the life of the guard; raises XStrmObj
    // reason 5 when records nest deeper than MaxDepth.
    class Reading {
    public:
        Reading(ibstream& s, const char* name) : s_(s) {
            if (s_.context_.size() >= MaxDepth) s_.Fail(std::string("Records nested too deeply reading ") + name);
            s_.context_.push_back(name);
        }
        ~Reading() { s_.context_.pop_back(); }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        ibstream& s_;
    };

private:
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
    std::string name_;
    std::vector<const char*> context_;
};

class obstream {
public:
    void Write(const void* src, size_t n);
    void WriteU8(uint8_t v) { Write(&v, 1); }
    void WriteS8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
    void WriteU16(uint16_t v);
    void WriteS16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
    void WriteU32(uint32_t v);
    void WriteS32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteF32(float v);
    // A name: u8 length, then the characters. Longer than 255 is an error.
    void WriteName(std::string_view s);

    // Checked narrowing writes: a value that does not fit its field raises
    // XStrmObj reason 5 naming the field, instead of writing a file that reads
    // back wrong.
    void WriteU16Checked(long long v, const char* what);
    void WriteS16Checked(long long v, const char* what);
    void WriteU8Checked(long long v, const char* what);

    const std::vector<uint8_t>& Bytes() const { return data_; }
    size_t Tell() const { return data_.size(); }
    // Writes the bytes to path through a temporary file in the same folder and
    // renames it over the old file; on failure the old file is untouched.
    bool SaveTo(const std::string& path) const;
    // As SaveTo, but raises xmsg "Can't create <path>" on failure.
    void SaveOrThrow(const std::string& path) const;

private:
    std::vector<uint8_t> data_;
};

// ---------------------------------------------------------------- registry

class StreamableObject;
using StreamableFactory = StreamableObject* (*)();

// The 16-bit class id of a name.
constexpr uint16_t ClassId(std::string_view name) {
    uint32_t h = 0;
    for (unsigned char ch : name) {
        uint32_t c = ch;
        for (int i = 0; i < 8; ++i) {
            if ((c ^ h) & 1)
                h = (h >> 1) ^ 0x8804;
            else
                h >>= 1;
            c >>= 1;
        }
    }
    return static_cast<uint16_t>(h & 0xFFFF);
}

// One registration record per persistent class.
struct StreamableClass {
    StreamableClass(const char* n, StreamableFactory f, uint8_t v)
        : factory(f), name(n), id(ClassId(n)), version(v) {}
    ~StreamableClass();
    StreamableClass(const StreamableClass&) = delete;
    StreamableClass& operator=(const StreamableClass&) = delete;

    StreamableFactory factory;
    StreamableClass* next = nullptr;
    const char* name;
    uint32_t id;
    uint8_t version;
    bool linked = false;
};

// The registry: a list of records, newest first. Programs and tests fill it
// through one explicit registration list (RegisterAllClasses and the
// per-layer lists it calls); registering the same record twice is harmless.
namespace ClassRegistry {
// Links the record; raises XStrmObj reason 1 if another record has its id.
void Register(StreamableClass& cls);
void Unregister(StreamableClass& cls);
const StreamableClass* FindById(uint32_t id);
const StreamableClass* FindByName(std::string_view name);
size_t Count();
}  // namespace ClassRegistry

// Base of the classes read polymorphically.
class StreamableObject {
public:
    virtual ~StreamableObject() = default;
    virtual void Read(ibstream&, uint8_t /*version*/) {}
    virtual void Write(obstream&) {}
    // The class name the record is matched by; every persistent class overrides it.
    virtual const char* ClassName() const = 0;

    static StreamableClass Class;
};

// Declares the registration record and class name of a persistent class.
#define WR_STREAMABLE(Cls)                                           \
public:                                                              \
    static StreamableClass Class;                                    \
    const char* ClassName() const override { return #Cls; }          \
                                                                     \
private:

// Defines the record of a class created from streams, and its factory.
#define WR_STREAMABLE_IMPL(Cls, version)                                              \
    static StreamableObject* Cls##_Create_() { return new Cls(); }                     \
    StreamableClass Cls::Class(#Cls, &Cls##_Create_, (version))

// Defines the record of an abstract class (no factory).
#define WR_STREAMABLE_ABSTRACT_IMPL(Cls, version) StreamableClass Cls::Class(#Cls, nullptr, (version))

// Reads a record of any registered class. The object belongs to the caller;
// when its body throws it is freed. With accepts given, the new object is
// tested before its body is read, and one it refuses raises reason 0 naming
// expected and the class read: a file cannot make a reader descend into
// records of a class it never takes.
using StreamableTest = bool (*)(const StreamableObject&);
std::unique_ptr<StreamableObject> ReadObject(ibstream& is, const char* expected, StreamableTest accepts = nullptr);

// Reads a record and checks that it is a T or derived from T (reason 0 otherwise).
template <class T>
std::unique_ptr<T> ReadTyped(ibstream& is) {
    std::unique_ptr<StreamableObject> o =
        ReadObject(is, T::Class.name, [](const StreamableObject& s) { return dynamic_cast<const T*>(&s) != nullptr; });
    return std::unique_ptr<T>(static_cast<T*>(o.release()));
}

template <class T>
ibstream& operator>>(ibstream& is, T*& p) {
    p = ReadTyped<T>(is).release();
    return is;
}

// Reads a record into an existing object of the same class.
void ReadInto(ibstream& is, StreamableObject& obj);
// Writes an object's record: id, registered version, body.
void WriteObject(obstream& os, StreamableObject& obj);

inline ibstream& operator>>(ibstream& is, StreamableObject& obj) {
    ReadInto(is, obj);
    return is;
}
inline obstream& operator<<(obstream& os, StreamableObject& obj) {
    WriteObject(os, obj);
    return os;
}
inline obstream& operator<<(obstream& os, StreamableObject* obj) {
    WriteObject(os, *obj);
    return os;
}

// Frames of records that are not StreamableObjects: own id, own version, body.
// ReadFrame checks the id (reason 2 naming the class) and returns the version.
uint8_t ReadFrame(ibstream& is, const StreamableClass& cls);
void WriteFrame(obstream& os, const StreamableClass& cls);

// An embedded part or base part: u8 version, then the body.
inline uint8_t ReadPartVersion(ibstream& is) { return is.ReadU8(); }
inline void WritePartVersion(obstream& os, const StreamableClass& cls) { os.WriteU8(cls.version); }
