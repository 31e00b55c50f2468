#include "engine/game/session.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <cstring>
#include <string_view>

#include "engine/audio/gameaudio.h"
#include "engine/audio/soundfx.h"
#include "engine/combat/ai.h"
#include "engine/combat/explosions.h"
#include "engine/combat/missilelock.h"
#include "engine/combat/shoot.h"
#include "engine/combat/weapons.h"
#include "engine/events/eventqueue.h"
#include "engine/game/clock.h"
#include "engine/game/controlpanel.h"
#include "engine/game/gamestate.h"
#include "engine/game/input.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/elevator.h"
#include "engine/objects/gameobj.h"
#include "engine/objects/player.h"
#include "engine/objects/decoration.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/game/framesteps.h"
#include "engine/pictures/pixmap.h"
#include "engine/pictures/txfile.h"
#include "foundation/console.h"
#include "foundation/frame.h"
#include "foundation/stream.h"
#include "platform/clock.h"

int32_t GameRunning = 0;
int32_t LiveTargets = 0;
std::string GameMapFileName;

namespace {

bool g_initialised = false;
// The previous frame time and the clock reading of the last frame (0: none).
int32_t g_lastFrameTime = 100;
uint32_t g_lastFrame = 0;

void TickElevators() { Elevators.Tick(); }
void TickPanel() { CurrentPanel->Tick(); }

// The world's part of a tick, in order.
void (*const WorldSteps[])() = {
    &AI::Update,
    &Shoot::Update,
    &Explosions::Update,
    &TickElevators,
    &TickPanel,
};

// The run-time lists emptied: explosions, projectiles and debris deleted,
// the moving elevators and the thinking actors let go (neither list owns
// its entries).
void ClearRunTimeLists() {
    StopCombat();
    Elevators.Clear();
    AI::Flush();
}

// What play changes in the map's objects, kept at game start and put back
// at the stop, so that the map is as it was loaded: the rooms' lights (light
// commands, flashing effects), heights (elevators) and entered and alerted
// marks; the walls' pictures (switches) and offsets; the things' positions
// (they settle on their floors), headings, state and light. Only objects
// still in the map are put back. When the game was edited meanwhile (game
// mode 2) only the run-time marks are put back, so the user's edits stay.
template <class Obj, class State>
struct Kept {
    Obj* obj;
    State state;
    bool operator<(const Kept& o) const { return obj < o.obj; }
};
template <class Obj, class State>
using KeptList = std::vector<Kept<Obj, State>>;

template <class Obj, class State>
const State* Find(const KeptList<Obj, State>& list, Obj* obj) {
    auto it = std::lower_bound(list.begin(), list.end(), Kept<Obj, State>{obj, {}});
    return it != list.end() && it->obj == obj ? &it->state : nullptr;
}

struct RoomState {
    uint32_t flags;
    int32_t light, floorLight, ceilingLight, floorHeight, ceilingHeight;
};
struct WallState {
    Texture *upper, *middle, *lower;
    int32_t offsetX, offsetY, light;
};
struct ThingState {
    int32_t x, y, z, heading, light;
    uint8_t state;
};
constexpr uint32_t RoomRunTimeFlags = Room::Entered | Room::Alerted;

struct KeptMap {
    KeptList<Room, RoomState> rooms;
    KeptList<StdWall, WallState> walls;
    KeptList<Thing, ThingState> things;
    bool edited = false;
};
KeptMap g_kept;

void KeepMap(GameMap& map) {
    g_kept = KeptMap{};
    for (int32_t i = 0; i < map.Count(); ++i) {
        SubMap& s = map.SubMapAt(i);
        for (Room* r : s.rooms)
            g_kept.rooms.push_back({r, {r->flags, r->light, r->floorLight, r->ceilingLight, r->floorHeight, r->ceilingHeight}});
        for (Wall* w : s.walls)
            if (auto* sw = dynamic_cast<StdWall*>(w))
                g_kept.walls.push_back({sw, {sw->upper, sw->middle, sw->lower, sw->offsetX, sw->offsetY, sw->light}});
        for (Thing* t : s.things) {
            auto* d = dynamic_cast<Decoration*>(t);
            g_kept.things.push_back({t, {t->x, t->y, t->z, d ? d->heading : 0, t->light, t->state}});
        }
    }
    std::sort(g_kept.rooms.begin(), g_kept.rooms.end());
    std::sort(g_kept.walls.begin(), g_kept.walls.end());
    std::sort(g_kept.things.begin(), g_kept.things.end());
}

void RestoreMap(GameMap& map) {
    const bool all = !g_kept.edited;
    for (int32_t i = 0; i < map.Count(); ++i) {
        SubMap& s = map.SubMapAt(i);
        for (Room* r : s.rooms) {
            const RoomState* k = Find(g_kept.rooms, r);
            if (!k) continue;
            r->flags = (r->flags & ~RoomRunTimeFlags) | (k->flags & RoomRunTimeFlags);
            if (!all) continue;
            r->light = k->light;
            r->floorLight = k->floorLight;
            r->ceilingLight = k->ceilingLight;
            r->floorHeight = k->floorHeight;
            r->ceilingHeight = k->ceilingHeight;
        }
        if (!all) continue;
        for (Wall* w : s.walls) {
            auto* sw = dynamic_cast<StdWall*>(w);
            const WallState* k = sw ? Find(g_kept.walls, sw) : nullptr;
            if (!k) continue;
            sw->upper = k->upper;
            sw->middle = k->middle;
            sw->lower = k->lower;
            sw->offsetX = k->offsetX;
            sw->offsetY = k->offsetY;
            sw->light = k->light;
        }
        for (Thing* t : s.things) {
            const ThingState* k = Find(g_kept.things, t);
            if (!k) continue;
            t->x = k->x;
            t->y = k->y;
            t->z = k->z;
            t->light = k->light;
            t->state = k->state;
            if (auto* d = dynamic_cast<Decoration*>(t)) d->heading = k->heading;
        }
    }
    g_kept = KeptMap{};
}

// The game's own pictures (projectile sprites, explosion animations) are
// listed here for the length of a game rather than in the map's picture
// list, so that playing a map leaves the map as it was loaded.
std::unique_ptr<TextureFile> g_gamePictures;

// The panel picture of the weapon of a kind, from the three weapon sets.
const PixMap* WeaponPicture(int32_t kind) {
    for (Weapons* set : {&HandWeapons, &ThrowWeapons, &ShipWeapons})
        for (Weapon* w : *set)
            if (w->kind == kind) return w->picture.get();
    return nullptr;
}

}  // namespace

void InitGameSession() {
    if (g_initialised) return;
    g_initialised = true;
    InstallCombat();
    BuildWeaponSets();
    WeaponPictureOfKind = &WeaponPicture;
    UsePlainPanel();
    ::SetViewSize(0);
    TheFrameSteps.UpdateFrameTime = &UpdateFrameTime;
    TheFrameSteps.FrameTime = &FrameTime;
    TheFrameSteps.LockCandidate = [] { return MissileLock.current != nullptr; };
    InstallPlayerInputHooks();
    InstallPanelHooks();
}

void ResetGameLists() {
    StopGame();
    AI::Clear();
    ClearRunTimeLists();
    GameRunning = 0;
}

void OnMapLoaded() {}

void FlushGameLists() { ClearRunTimeLists(); }

void StartGame() {
    // The player that plays: a stop re-publishes the map's start player.
    Player* player = CurrentPlayer;
    if (GameRunning) StopGame();
    DamageOn = 1;
    WalkThrough = 0;
    if (CurrentMap) {
        KeepMap(*CurrentMap);
        CurrentMap->Broadcast(MapStart, 0, 0);
        {
            g_gamePictures = std::make_unique<TextureFile>();
            CurrentTexturesScope own(g_gamePictures.get());
            StartCombat();
        }
        // The actors count themselves in as their game starts.
        LiveTargets = 0;
        CurrentMap->StartGame();
    }
    ClearText();
    if (GameMode != 2) {
        StartGameAudio();
        ResetSoundRequests();
    }
    CurrentPanel->Start();
    CurrentPanel->DrawBackground();
    if (player) player->StartLevel();
    PresentFrame();
    GameRunning = 1;
    g_lastFrame = 0;
}

void StopGame() {
    if (!GameRunning) return;
    Player* player = CurrentPlayer;
    DispatchEvents(ReadyEvents);
    ResetGameRuntime();
    ClearRunTimeLists();
    if (CurrentMap) {
        CurrentMap->Broadcast(MapEnd, 0, 0);
        // A hook run by the broadcast may have set an elevator moving.
        Elevators.Clear();
        CurrentMap->StopGame();
        RestoreMap(*CurrentMap);
    }
    if (player) player->EndGame();
    // Stops what the start started, whatever the game mode is by now.
    StopGameAudio();
    if (CurrentMap) CurrentMap->Unlink();
    // Nothing points into the game's pictures any more.
    g_gamePictures.reset();
    GameRunning = 0;
    UsePlainPanel();
    ::SetViewSize(0);
    LiveTargets = 0;
}

void UpdateFrameTime() {
    const uint32_t now = Clock::Now();
    uint32_t t = 100;
    if (g_lastFrame != 0) t = ((now - g_lastFrame) + uint32_t(g_lastFrameTime)) / 2;
    FrameTime = int32_t(std::clamp<uint32_t>(t, 50, 200));
    g_lastFrameTime = FrameTime;
    // A reading of 0 would count as no frame; the next frame is then 1 ms off.
    g_lastFrame = now ? now : 1;
    if (GameMode == 2) {
        g_kept.edited = true;
        return;
    }
    for (void (*step)() : WorldSteps)
        if (step) step();
}

// ---------------------------------------------------------------- screens

namespace {

void PrintAt(int32_t x, int32_t y, std::string_view text) {
    TextGotoXY(x, y);
    for (char c : text) TextPutChar(static_cast<uint8_t>(c));
}

// The map's file name without folders and extension; none when the path
// names no folder.
std::string_view MissionName(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string_view::npos) return {};
    std::string_view name = path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

void PrintBriefing(const std::string& mapPath) {
    if (mapPath.size() < 3) return;
    const std::string path = mapPath.substr(0, mapPath.size() - 3) + "txt";
    ibstream in;
    if (!in.Open(path)) return;
    const size_t size = in.Size();
    std::string text(size, '\0');
    if (size) in.Read(text.data(), size);
    SetTextColor(0x8A);
    int32_t row = 23;
    size_t pos = 0;
    while (pos < size && row > 5) {
        // A line of at most 255 characters with its line end.
        size_t end = pos;
        while (end < size && end - pos < 255 && text[end] != '\n') ++end;
        if (end < size && text[end] == '\n') ++end;
        std::string_view line(text.data() + pos, end - pos);
        pos = end;
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = line.substr(0, std::min(line.find('\0'), line.size()));
        if (line.empty()) continue;
        PrintAt(4, row, line);
        --row;
    }
}

void DrawEndScreen(const char* last) {
    static constexpr const char* Ring[7] = {
        "         *****",      "       *********",    "     **         **", "    **           **",
        "     **         **", "       *********",     "         *****",
    };
    static constexpr const char* Wings[3] = {
        "      ***             ***",
        "  ******               ******",
        "      ***             ***",
    };
    SetTextBackground(0);
    SetTextColor(200);
    for (int i = 0; i < 7; ++i) PrintAt(8, 21 - i, Ring[i]);
    SetTextColor(0xB0);
    for (int i = 0; i < 3; ++i) PrintAt(4, 19 - i, Wings[i]);
    SetTextColor(0xA8);
    PrintAt(8, 18, last);
    PresentFrame();
}

}  // namespace

void DrawStartScreen() {
    ClearText();
    SetTextColor(0x88);
    PrintAt(4, 28, "*********** WENDROVIK ***********");
    SetTextColor(0x4A);
    PrintAt(0, 25, "Mission:");
    SetTextColor(0xBA);
    PrintAt(9, 25, MissionName(GameMapFileName));
    PrintBriefing(GameMapFileName);
    SetTextColor(0x2F);
    SetTextBackground(0x20);
    PrintAt(8, 3, "Press SPACE to Start Game");
    SetTextBackground(0);
    PresentFrame();
}

void DrawGameDoneScreen() { DrawEndScreen("       GAME DONE"); }
void DrawGameOverScreen() { DrawEndScreen("       GAME OVER"); }
