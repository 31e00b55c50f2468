// Feeds untrusted bytes to the BMP reader and the picture converters. The
// first byte picks the use, the rest is the BMP file. The reader may only fail
// with the system's own exceptions; a bitmap it accepts must write back and
// read again to the same bytes, and convert into every picture kind.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "dispatch.h"
#include "editcore/bitmap.h"
#include "editcore/bmpconv.h"
#include "engine/pictures/image.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/sprite.h"
#include "platform/prompt.h"
#include "../support/files.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Agrees to every size question, so the cutting is exercised.
class AlwaysOk final : public Prompter {
public:
    PromptAnswer Ask(const PromptRequest&) override { return PromptAnswer::Ok; }
};

void ReadBack(ibstream& is) {
    BitMap bm;
    is >> bm;
    Check(bm.width > 0 && bm.height > 0);
    Check(bm.pixels.size() == size_t(bm.Stride()) * size_t(bm.height));
    uint32_t sum = 0;
    for (int32_t y = 0; y < bm.height; ++y)
        for (int32_t x = 0; x < bm.width; ++x) sum += bm.GetRGB(x, y).red;
    (void)sum;
    obstream os;
    os << bm;
    Check(os.Bytes().size() == bm.fileSize);
    ibstream back(os.Bytes());
    BitMap again;
    back >> again;
    obstream os2;
    os2 << again;
    Check(os2.Bytes() == os.Bytes());
}

std::string g_dir;

void ConvertAll(ibstream& is) {
    std::vector<uint8_t> bytes(is.Remaining());
    if (!bytes.empty()) is.Read(bytes.data(), bytes.size());
    const std::string path = g_dir + "/input.bmp";
    WriteBytes(path, bytes);
    BitmapKeyTolerance = bytes.empty() ? 0 : bytes.back() % 8;
    auto image = BmpToImage(path);
    Check(image && image->Width() > 0);
    Check(BmpToSkyImage(path) != nullptr);
    Check(BmpToWallSprite(path) != nullptr);
    auto pix = BmpToPixMap(path);
    Check(pix && pix->width > 0);
    auto sprite = BmpToSprite(path);
    Check(sprite && sprite->width >= 1 && sprite->height >= 1);
    auto game = BmpToGameBitMap(path);
    Check(game && game->bitCount == 8);
}

const FuzzReader Readers[] = {
    {"bitmap", ReadBack},      // 0
    {"convert", ConvertAll},   // 1
};

AlwaysOk g_ok;

void RemoveDir() {
    if (!g_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/wr-fuzz-bitmap-XXXXXX";
    if (!::mkdtemp(name)) return 0;
    g_dir = name;
    std::atexit(RemoveDir);
    SetPrompter(&g_ok);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzReader(Readers, data, size);
}
