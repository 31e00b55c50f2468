// Feeds untrusted bytes to the sound readers. The first byte picks the reader
// (0 the sound configuration record, 1 a WAV file image), the rest is the
// file. A reader may only fail with the system's own exceptions; a
// configuration it accepts must write back and read again to the same bytes,
// and a WAV file it accepts must give whole kilobytes holding its samples.
//
// The sound directory is a private temporary one holding two real WAV files,
// so names in a configuration can load.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dispatch.h"
#include "engine/audio/soundconfig.h"
#include "engine/classes.h"
#include "../support/files.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string g_dir;

void RemoveDir() {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

std::vector<uint8_t> Record(SoundConfig& c) {
    obstream os;
    os << c;
    return os.Bytes();
}

void ReadConfig(ibstream& is) {
    std::unique_ptr<SoundConfig> c = ReadTyped<SoundConfig>(is);
    std::vector<uint8_t> first = Record(*c);
    ibstream again(first, "sound.cfg");
    std::unique_ptr<SoundConfig> back = ReadTyped<SoundConfig>(again);
    Check(again.AtEnd());
    Check(Record(*back) == first);
    for (int i = 0; i < SoundSlotCount; ++i) {
        Check(back->Slot(i).Name() == c->Slot(i).Name());
        Check(back->Slot(i).Data() == c->Slot(i).Data());
        Check(back->Slot(i).Size() % 1024 == 0);
    }
}

void ReadWave(ibstream& is) {
    std::vector<uint8_t> image(is.Remaining());
    is.Read(image.data(), image.size());
    std::optional<WaveFormat> f = ParseWave(image.data(), image.size());
    WavData w;
    w.SetFlags(WavData::EnabledFlag);
    WavData::LoadResult r = w.LoadImage("fuzz.wav", image.data(), image.size());
    Check((r == WavData::Loaded) == f.has_value());
    if (!f) {
        Check(!w.HasData() && w.Flags() == 0);
        return;
    }
    Check(f->dataOffset <= image.size() && f->dataLength <= image.size() - f->dataOffset);
    Check(f->formatTag == 1 && (f->channels == 1 || f->channels == 2));
    Check(w.Size() % 1024 == 0 && w.Size() >= f->dataLength && w.Size() < f->dataLength + 1024);
    Check(std::equal(w.Data().begin(), w.Data().begin() + f->dataLength, image.begin() + long(f->dataOffset)));
    for (size_t i = f->dataLength; i < w.Size(); ++i) Check(w.Data()[i] == 128);
    Check(w.Flags() == WavData::EnabledFlag);
}

const FuzzReader Readers[] = {
    {"SoundConfig", ReadConfig},
    {"WAV", ReadWave},
};

void SaveWave(const char* name, size_t samples) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                              1,   0,   1,   0,   0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a'};
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(samples >> (8 * i)));
    for (size_t i = 0; i < samples; ++i) b.push_back(uint8_t(i * 13));
    WriteBytes(g_dir + "/" + name, b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterAllClasses();
    char name[] = "/tmp/wr-fuzz-sound-XXXXXX";
    if (!::mkdtemp(name)) return 0;
    g_dir = name;
    std::atexit(RemoveDir);
    SoundDirectory = g_dir;
    SaveWave("pistol.wav", 1000);
    SaveWave("open.wav", 3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzReader(Readers, data, size);
}
