// The map file: one "GameMap" record holding the hooks, the picture list, the
// start player, the music name and every sub-map with its lists.
//
// References between objects are indices into the lists of the sub-map being
// read or written, which is therefore current throughout; reading keeps them
// as numbers until the whole map is linked.

#include <utility>

#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/player.h"
#include "engine/pictures/txfile.h"

namespace {

constexpr uint8_t MapVersion = 1;

// Every program-wide value a map read may touch, put back when the read
// fails.
struct PublishedState {
    void Restore() const {
        lists.Restore();
        CurrentMap = map;
        CurrentHooks = hooks;
        CurrentTextures = textures;
        CurrentPlayer = player;
        LookOffset = lookOffset;
    }

    PublishedLists lists;
    GameMap* map = CurrentMap;
    HookVector* hooks = CurrentHooks;
    TextureFile* textures = CurrentTextures;
    Player* player = CurrentPlayer;
    int32_t lookOffset = LookOffset;
};

void CheckVersion(ibstream& is, uint8_t version, const char* what) {
    if (version > MapVersion) is.Fail(std::string("Unknown version ") + std::to_string(version) + " reading " + what);
}

template <class T>
void SwapVector(MyVector<T>& a, MyVector<T>& b) {
    std::swap(a.data, b.data);
    std::swap(a.limit, b.limit);
    std::swap(a.count, b.count);
    std::swap(a.delta, b.delta);
}

}  // namespace

// ---------------------------------------------------------------- SubMap

void SubMap::Read(ibstream& is, uint8_t version) {
    ibstream::Reading r(is, "SubMap");
    CheckVersion(is, version, "SubMap");
    MakeCurrent();
    flags = is.ReadU32();
    rooms.Load(is);
    walls.Load(is);
    is >> tree;
    things.Load(is);
    is >> blockMap;
    if (version >= 1)
        is >> sndMaps;
    else
        sndMaps.Flush(myShouldDelete::DefDelete);
}

void SubMap::Write(obstream& os) {
    MakeCurrent();
    os.WriteU32(flags & ~FlagModified);
    rooms.Save(os);
    walls.Save(os);
    os << tree;
    things.Save(os);
    os << blockMap;
    os << sndMaps;
}

// ---------------------------------------------------------------- GameMap

void GameMap::ReadStaged(ibstream& is, uint8_t version, std::string& music) {
    SelectSubMap(-1);
    CurrentTextures = pictures_.get();
    CurrentPlayer = startPlayer_.get();

    reserved = is.ReadS16();
    is >> hooks;
    is >> *pictures_;
    {
        ibstream::Reading rp(is, "Player");
        ::ReadInto(is, *startPlayer_);
    }
    if (version >= 1) {
        const uint8_t n = is.ReadU8();
        if (n > MusicFileNameMax) is.Fail("Music file name too long reading GameMap");
        std::string name(n, '\0');
        if (n) is.Read(name.data(), n);
        music = std::move(name);
    }
    const int16_t n = is.ReadS16();
    if (!SetSubMapCount(n)) is.Fail("Bad sub-map count " + std::to_string(n) + " reading GameMap");
    if (startPlayer_->subMap >= count_) is.Fail("Start player in a missing sub-map reading GameMap");
    for (int32_t i = 0; i < count_; ++i) {
        SubMap& s = *subMaps_[i];
        s.Read(is, ReadFrame(is, SubMap::Class));
    }
    Link();
    SelectSubMap(-1);
}

void GameMap::TakeContent(GameMap& other) {
    std::swap(reserved, other.reserved);
    SwapVector(hooks, other.hooks);
    std::swap(count_, other.count_);
    std::swap(pictures_, other.pictures_);
    std::swap(startPlayer_, other.startPlayer_);
    std::swap(subMaps_, other.subMaps_);
    if (currentIndex_ >= count_) currentIndex_ = 0;
    other.currentIndex_ = 0;
    other.currentSubMap_ = other.subMaps_[0].get();
}

void GameMap::Read(ibstream& is, uint8_t version) {
    ibstream::Reading r(is, "GameMap");
    CheckVersion(is, version, "GameMap");
    const PublishedState before;
    std::string music = MusicFileName;
    try {
        // The file is read into a map of its own, which publishes itself
        // while it is read and linked.
        auto staged = std::make_unique<GameMap>();
        staged->currentIndex_ = currentIndex_;
        staged->ReadStaged(is, version, music);
        TakeContent(*staged);
        staged.reset();  // this map's old content
    } catch (...) {
        before.Restore();
        throw;
    }
    LookOffset = 0;
    MusicFileName = std::move(music);
    CurrentMap = this;
    CurrentHooks = &hooks;
    CurrentTextures = pictures_.get();
    CurrentPlayer = startPlayer_.get();
    SelectSubMap(-1);
}

void GameMap::WriteBody(obstream& os) {
    if (MusicFileName.size() > MusicFileNameMax)
        throw XStrmObj(XStrmObj::Other, "Music file name too long writing GameMap");
    CurrentMap = this;
    CurrentHooks = &hooks;
    SelectSubMap(-1);
    CurrentTextures = pictures_.get();
    CurrentPlayer = startPlayer_.get();
    // Each sub-map's record publishes its own lists; the current one is
    // selected again afterwards, also when writing fails.
    SelectionGuard keep(*this);

    os.WriteS16(static_cast<int16_t>(reserved));
    os << hooks;
    os << *pictures_;
    os << *startPlayer_;
    os.WriteU8(static_cast<uint8_t>(MusicFileName.size()));
    os.Write(MusicFileName.data(), MusicFileName.size());
    os.WriteS16(static_cast<int16_t>(count_));
    for (int32_t i = 0; i < count_; ++i) {
        WriteFrame(os, SubMap::Class);
        subMaps_[i]->Write(os);
    }
}

void GameMap::MarkSaved() {
    for (int32_t i = 0; i < count_; ++i) subMaps_[i]->SetModified(false);
}

void GameMap::Write(obstream& os) {
    WriteBody(os);
    MarkSaved();
}

void GameMap::LoadFile(const std::string& path) {
    ibstream is = ibstream::FromFile(path);
    is >> *this;
}

void GameMap::SaveFile(const std::string& path) {
    obstream os;
    WriteFrame(os, Class);
    WriteBody(os);
    os.SaveOrThrow(path);
    MarkSaved();
}

ibstream& operator>>(ibstream& is, GameMap& map) {
    const uint8_t version = ReadFrame(is, GameMap::Class);
    map.Read(is, version);
    return is;
}

obstream& operator<<(obstream& os, GameMap& map) {
    WriteFrame(os, GameMap::Class);
    map.Write(os);
    return os;
}
