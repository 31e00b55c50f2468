// Shared set-up of the picture tests: registered classes, a private textures
// directory, defaults built in code, a scripted prompter and a texture browser
// that answers from a list.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/classes.h"
#include "engine/pictures/image.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "foundation/stream.h"
#include "platform/null/scripted_prompter.h"
#include "support/tempdir.h"
#include "support/files.h"

inline std::vector<uint8_t> RecordOf(StreamableObject& o) {
    obstream os;
    WriteObject(os, o);
    return os.Bytes();
}

// A w x h image whose pixel (x, y) is base + x * 16 + y (low 8 bits).
inline std::unique_ptr<Image> MakeImage(int32_t w, int32_t h, uint8_t base = 1) {
    auto img = std::make_unique<Image>(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) img->At(x, y) = uint8_t(base + x * 16 + y);
    return img;
}

inline std::unique_ptr<Sprite> MakeSprite(int32_t w, int32_t h, uint8_t base = 1) {
    auto s = std::make_unique<Sprite>(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) s->At(x, y) = uint8_t(base + x * 16 + y);
    return s;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllClasses();
        oldDir_ = TexturesDirectory;
        TexturesDirectory = dir.str() + "\\";
        SetDefaultPictures(MakeImage(4, 4, 100), "default.img", MakeSprite(2, 2, 200), "default.spt");
        SetTextureBrowser([this](std::string& name, uint32_t flags) {
            browseFlags.push_back(flags);
            if (picks.empty()) return false;
            name = picks.front();
            picks.erase(picks.begin());
            return true;
        });
    }
    void TearDown() override {
        SetTextureBrowser(nullptr);
        FreeDefaultPictures();
        TexturesDirectory = oldDir_;
    }

    // Writes a picture file under the textures directory (folders made).
    void Put(const std::string& rel, StreamableObject& o) { PutBytes(rel, RecordOf(o)); }
    void PutBytes(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::filesystem::path p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        WriteBytes(p.string(), bytes);
    }

    TempDir dir;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{&prompter};
    std::vector<std::string> picks;
    std::vector<uint32_t> browseFlags;

private:
    std::string oldDir_;
};

// Any draw record: the routines under test only hand it on.
inline DrawObj& AnyDrawObj() {
    alignas(16) static unsigned char buf[256];
    return *reinterpret_cast<DrawObj*>(buf);
}
