// Feeds untrusted bytes to the picture readers. The first byte picks the
// reader, the rest is the record. A reader may only fail with the system's own
// exceptions (xmsg and those derived from it); a picture it accepts must write
// back and read again to the same bytes, link into a picture list whose
// textures directory holds a few real pictures, and come out of it cleanly.
//
// To add a reader, append it to Readers below: seeds start with the index of
// their reader.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "dispatch.h"
#include "engine/classes.h"
#include "engine/pictures/image.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/spriteseq.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "foundation/stream.h"
#include "../support/files.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::vector<uint8_t> Record(StreamableObject& o) {
    obstream os;
    WriteObject(os, o);
    return os.Bytes();
}

// Exercises a list the way the map and the editor do.
void UseList(TextureFile& tf) {
    try {
        tf.Link();
    } catch (const xmsg&) {
    }
    tf.Link();  // a second pass after a rejected sequence must be as safe
    for (uint32_t i = 0; i < tf.Count(); ++i) {
        Texture* t = tf.At(i);
        Check(t != nullptr);
        tf.IsUsed(t);
        for (uint32_t f = 0; f < 3; ++f) t->GetFrame(f);
        if (auto* s = dynamic_cast<Sprite*>(t)) {
            SpriteAnim a;
            a.animCounter = uint32_t(i) * 977u;
            a.frameTime = 150;
            a.heading = int32_t(i) * 100;
            Sprite* f = s->FrameFor(a);
            Check(f != nullptr);
            Check(f->width == 0 || f->pixels);
        }
    }
    obstream os;
    try {
        os << tf;
    } catch (const xmsg&) {
    }
    tf.Unlink();
    for (uint32_t k = 0; tf.Count() > 2; ++k) tf.RemoveAt(k % 2 ? 2 : tf.Count() - 1);
    Check(tf.At(0) == DefaultTexture && tf.At(1) == DefaultSprite);
}

void ReadPicture(ibstream& is) {
    std::unique_ptr<Texture> t = ReadTexture(is);
    std::vector<uint8_t> first = Record(*t);
    ibstream back(first);
    std::unique_ptr<Texture> again = ReadTexture(back);
    Check(Record(*again) == first);
    TextureFile tf;
    tf.Get("a.img");
    tf.Add("*fuzz", t.release());
    UseList(tf);
}

void ReadList(ibstream& is) {
    TextureFile tf;
    is >> tf;
    TextureFile copy;
    {
        obstream os;
        os << tf;
        ibstream back(os.Bytes());
        back >> copy;
        obstream os2;
        os2 << copy;
        Check(os.Bytes() == os2.Bytes());
    }
    UseList(tf);
    UseList(copy);
}

void ReadNames(ibstream& is) {
    TxNameFile names;
    names.Read(is);
    obstream os;
    names.Write(os);
    ibstream back(os.Bytes());
    TxNameFile again;
    again.Read(back);
    Check(again.Count() == names.Count());
}

// The rest of the input as a picture file that a list loads by name.
void LoadFile(ibstream& is) {
    std::vector<uint8_t> bytes(is.Remaining());
    if (!bytes.empty()) is.Read(bytes.data(), bytes.size());
    std::string path = TexturesDirectory + "input.ims";
    WriteBytes(path, bytes);
    TextureFile tf;
    try {
        tf.Get("input.ims");
    } catch (const xmsg&) {
    }
    UseList(tf);
}

const FuzzReader Readers[] = {
    {"picture", ReadPicture},  // 0
    {"list", ReadList},        // 1
    {"names", ReadNames},      // 2
    {"file", LoadFile},        // 3
};

std::string g_dir;

void RemoveDir() {
    if (!g_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    }
}

void Save(const std::string& name, StreamableObject& o) {
    WriteBytes(g_dir + "/" + name, Record(o));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterAllClasses();
    char name[] = "/tmp/wr-fuzz-pictures-XXXXXX";
    if (!::mkdtemp(name)) return 0;
    g_dir = name;
    std::atexit(RemoveDir);
    TexturesDirectory = g_dir + "/";

    auto img = std::make_unique<Image>(4, 4);
    auto spr = std::make_unique<Sprite>(3, 2);
    Save("a.img", *img);
    Save("s.spt", *spr);
    ImageSeq seq;
    seq.frameNames.Add(TxName("a.img"));
    seq.frameNames.Add(TxName("A.IMG"));
    Save("seq.ims", seq);
    SpriteSeq walk;
    for (int i = 0; i < 5; ++i) walk.frameNames.Add(TxName("s.spt"));
    Save("walk.and", walk);
    Save("walk.anm", walk);
    SetDefaultPictures(std::move(img), "a.img", std::move(spr), "s.spt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzReader(Readers, data, size);
}
