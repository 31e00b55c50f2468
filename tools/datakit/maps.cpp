// The demo maps: drawn as grids of 64-unit cells, one letter per cell naming
// its room ('#' is solid), and built with the editor's own operations: walls
// along every edge between different rooms (merged into runs), rooms given
// to the selected walls' sides, effects, hooks and things, then compiled and
// saved with their briefing, and the game list that plays them in order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datakit.h"
#include "editcore/mapedit.h"
#include "editcore/newobj.h"
#include "editcore/selection.h"
#include "editcore/sublinks.h"
#include "engine/map/current.h"
#include "engine/map/gamemap.h"
#include "engine/objects/aianim.h"
#include "engine/objects/decoration.h"
#include "engine/objects/elevator.h"
#include "engine/objects/player.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/walleffect.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"
#include "maps.h"

namespace datakit {

namespace {

constexpr int32_t Cell = 64;

enum class Kind { Plain, Door, SwitchDoor, Lift };

struct RoomSpec {
    char letter;
    int32_t floor, ceiling;
    const char *floorTex, *ceilingTex, *wallTex;
    int32_t light = 0;
    Kind kind = Kind::Plain;
    uint32_t flags = 0;
    bool flashing = false;
    int32_t openAt = 0;  // doors: the open ceiling; lifts: the upper floor
};

// A wall picture for the solid edges of one cell: the letter of a cell and
// the side ('n', 's', 'e', 'w') it faces.
struct EdgeSpec {
    int cx, cz;
    char side;
    const char* texture;
    enum { Plain, Switch, Animate, Explode, Portal } effect = Plain;
};

// A see-through picture between two rooms.
struct Between {
    char a, b;
    const char* texture;
};

struct ThingSpec {
    double cx, cz;  // in cells
    const char* sprite;
    uint8_t role, attr, level;
};

// An actor: its kind (Thing::GetKind), strength and weapon, facing, and the
// height above its floor it hovers at (flying kinds).
struct ActorSpec {
    double cx, cz;
    int32_t kind;
    uint8_t attr, level;
    int32_t heading;
    int32_t above = 0;
    uint8_t options = 0;
};

struct LevelSpec {
    std::vector<std::string> grid;
    std::vector<RoomSpec> rooms;
    std::vector<EdgeSpec> edges;
    std::vector<Between> between;
    std::vector<ThingSpec> things;
    std::vector<ActorSpec> actors;
};

// What a sub-map's builder leaves for the hooks and portals.
struct Built {
    std::map<char, Room*> rooms;
    std::vector<std::pair<const EdgeSpec*, Wall*>> special;
};

Texture* Pic(GameMap& map, const char* name) { return name ? map.Pictures().Get(name) : nullptr; }

const RoomSpec* SpecOf(const LevelSpec& l, char c) {
    for (const RoomSpec& r : l.rooms)
        if (r.letter == c) return &r;
    return nullptr;
}

char At(const LevelSpec& l, int cx, int cz) {
    if (cz < 0 || cz >= int(l.grid.size()) || cx < 0 || cx >= int(l.grid[size_t(cz)].size())) return '#';
    const char c = l.grid[size_t(cz)][size_t(cx)];
    return SpecOf(l, c) ? c : '#';
}

const EdgeSpec* EdgeAt(const LevelSpec& l, int cx, int cz, char side) {
    for (const EdgeSpec& e : l.edges)
        if (e.cx == cx && e.cz == cz && e.side == side) return &e;
    return nullptr;
}

Room* MakeRoom(const RoomSpec& s) {
    Room* r = nullptr;
    Elevator* e = nullptr;
    switch (s.kind) {
    case Kind::Plain: r = NewRoom(s.floor, s.ceiling); break;
    case Kind::Door: e = new MCElevator; break;
    case Kind::SwitchDoor: e = new BCElevator; break;
    case Kind::Lift: e = new MFElevator; break;
    }
    if (e) {
        e->CopyFrom(nullptr, 0);
        e->floorHeight = s.floor;
        e->ceilingHeight = s.ceiling;
        if (s.kind == Kind::Lift) {
            e->endA = s.floor;
            e->endB = s.openAt;
            e->trigger.mask = Enter;
            e->speed = 64;
            e->waitTime = 3000;
        } else {
            e->endA = s.floor;
            e->endB = s.openAt;
            e->trigger.mask = s.kind == Kind::Door ? uint32_t(Open) : 0u;
            e->speed = 128;
            e->waitTime = 3000;
        }
        e->restHeight = e->Surface();
        e->ComputeTravelTime();
        InsertRoom(e);
        r = e;
    }
    r->light = s.light;
    r->flags |= s.flags;
    return r;
}

// A run of wall along one grid line, between the rooms of two letters.
struct Edge {
    int32_t x1, z1, x2, z2;
    char front, back;
    const EdgeSpec* tag;
};
using GridWalls = std::vector<std::pair<StdWall*, Edge>>;

// The runs of wall along the grid lines: horizontal lines first, then
// vertical ones. A run ends where the rooms on its sides change, and a tagged
// cell side is a run of its own.
std::vector<Edge> TraceEdges(const LevelSpec& l) {
    std::vector<Edge> edges;
    int w = 0;
    for (const std::string& row : l.grid) w = std::max(w, int(row.size()));
    const int h = int(l.grid.size());
    // Horizontal lines: the cell below (larger z) is on the front.
    for (int z = 0; z <= h; ++z) {
        Edge run{};
        bool open = false;
        for (int x = 0; x <= w; ++x) {
            const char up = At(l, x, z - 1), down = At(l, x, z);
            const bool wall = x < w && up != down;
            const EdgeSpec* tag = !wall ? nullptr : down == '#' ? EdgeAt(l, x, z - 1, 's') : up == '#' ? EdgeAt(l, x, z, 'n') : nullptr;
            if (open && (!wall || run.front != down || run.back != up || run.tag != tag || tag)) {
                edges.push_back(run);
                open = false;
            }
            if (wall && !open) {
                run = {x * Cell, z * Cell, x * Cell, z * Cell, down, up, tag};
                open = true;
            }
            if (wall) run.x2 = (x + 1) * Cell;
        }
    }
    // Vertical lines: the cell to the left (smaller x) is on the front.
    for (int x = 0; x <= w; ++x) {
        Edge run{};
        bool open = false;
        for (int z = 0; z <= h; ++z) {
            const char left = At(l, x - 1, z), right = At(l, x, z);
            const bool wall = z < h && left != right;
            const EdgeSpec* tag =
                !wall ? nullptr : right == '#' ? EdgeAt(l, x - 1, z, 'e') : left == '#' ? EdgeAt(l, x, z, 'w') : nullptr;
            if (open && (!wall || run.front != left || run.back != right || run.tag != tag || tag)) {
                edges.push_back(run);
                open = false;
            }
            if (wall && !open) {
                run = {x * Cell, z * Cell, x * Cell, z * Cell, left, right, tag};
                open = true;
            }
            if (wall) run.z2 = (z + 1) * Cell;
        }
    }
    return edges;
}

// Each room takes the sides of its walls, as the editor's room tool does.
void MakeRooms(GameMap& map, const LevelSpec& l, const GridWalls& walls, Built& b) {
    for (const RoomSpec& s : l.rooms) {
        Selection.Clear();
        for (auto& [wall, e] : walls) {
            if (e.front == s.letter) Selection.AddUnique(wall, 3, -256);
            if (e.back == s.letter) Selection.AddUnique(wall, 3, 256);
        }
        if (Selection.Count() == 0) continue;
        Room* r = MakeRoom(s);
        r->floorTexture = Pic(map, s.floorTex);
        r->ceilingTexture = Pic(map, s.ceilingTex);
        if (s.flashing) {
            auto* fl = new REFlashLight;
            fl->setting = 2;
            r->AddEffect(fl);
        }
        b.rooms[s.letter] = r;
    }
    Selection.Clear();
}

// The walls' pictures: a step between two rooms, a see-through wall between
// two named rooms, or a solid wall (tagged ones kept for their effects).
void DressWalls(GameMap& map, const LevelSpec& l, const GridWalls& walls, Built& b) {
    for (auto& [wall, e] : walls) {
        const RoomSpec* f = SpecOf(l, e.front);
        const RoomSpec* k = SpecOf(l, e.back);
        if (f && k) {
            // A step is dressed like the room it is seen from (the one with
            // the higher ceiling above, the lower floor below), except that a
            // door or lift always shows its own face.
            const RoomSpec* door = f->kind != Kind::Plain ? f : k->kind != Kind::Plain ? k : nullptr;
            const RoomSpec* above = door ? door : f->ceiling >= k->ceiling ? f : k;
            const RoomSpec* below = door ? door : f->floor <= k->floor ? f : k;
            wall->upper = Pic(map, above->wallTex);
            wall->lower = Pic(map, below->wallTex);
            wall->middle = nullptr;
            wall->flags &= ~uint32_t(Wall::DrawMiddle);
            for (const Between& bt : l.between)
                if ((bt.a == e.front && bt.b == e.back) || (bt.a == e.back && bt.b == e.front)) {
                    wall->middle = Pic(map, bt.texture);
                    wall->flags |= Wall::DrawMiddle;
                }
        } else {
            const RoomSpec* s = f ? f : k;
            Texture* t = Pic(map, e.tag ? e.tag->texture : s->wallTex);
            wall->upper = wall->lower = wall->middle = t;
            wall->flags |= Wall::DrawMiddle;
            if (e.tag) b.special.push_back({e.tag, wall});
        }
    }
}

// The switches and the animated or exploding walls of the tagged sides.
void AddWallEffects(const Built& b) {
    for (auto& [tag, wall] : b.special) {
        auto* w = static_cast<StdWall*>(wall);
        if (tag->effect == EdgeSpec::Switch) {
            auto* sw = new WESwitch;
            sw->type = WESwitch::Toggle;
            sw->SetTexture(w->middle);
            w->AddEffect(sw);
        } else if (tag->effect == EdgeSpec::Animate || tag->effect == EdgeSpec::Explode) {
            auto* an = new WEAnimateTex;
            an->type = tag->effect == EdgeSpec::Animate ? WEAnimateTex::Animate : WEAnimateTex::Explode;
            an->hitPoints = tag->effect == EdgeSpec::Explode ? 40 : 0;
            an->SetTexture(w->middle);
            w->AddEffect(an);
        }
    }
}

// The decorations and pick-ups, standing on the floor or hanging from the
// ceiling of their room.
void PlaceThings(GameMap& map, const LevelSpec& l) {
    for (const ThingSpec& t : l.things) {
        auto* d = static_cast<Decoration*>(NewThing(int32_t(t.cx * Cell), int32_t(t.cz * Cell)));
        d->sprite = static_cast<Sprite*>(Pic(map, t.sprite));
        d->role = t.role;
        d->attr = t.attr;
        d->level = t.level;
        const Room* r = RoomAt(d->x >> 16, d->z >> 16);
        // Plain decorations (role 0) hang from the ceiling, the others stand.
        d->y = (r ? (t.role == 0 ? r->ceilingHeight : r->floorHeight) : 0) * 65536;
    }
}

const char* ActorSprite(int32_t kind) {
    static const char* const Sprites[] = {"objects\\cannon.anm", "objects\\ship.anm",   "objects\\walker.anm",
                                          "objects\\hover.anm",  "objects\\mine.anm",   "objects\\target.anm",
                                          "objects\\pship.anm"};
    return Sprites[kind - 1];
}

// The actors, made as the thing dialog makes them: the class of the kind
// with the actor role.
void PlaceActors(GameMap& map, const LevelSpec& l) {
    for (const ActorSpec& a : l.actors) {
        AiAnim* t = NewActor(a.kind);
        t->CopyFrom(nullptr, 0);
        t->sprite = static_cast<Sprite*>(Pic(map, ActorSprite(a.kind)));
        t->role = Thing::Actor;
        t->attr = a.attr;
        t->level = a.level;
        t->options = a.options;
        t->heading = a.heading;
        t->x = int32_t(a.cx * Cell) * 65536;
        t->z = int32_t(a.cz * Cell) * 65536;
        const Room* r = RoomAt(t->x >> 16, t->z >> 16);
        t->y = ((r ? r->floorHeight : 0) + a.above) * 65536;
        t->AddToMap();
    }
}

// One sub-map from its grid.
Built BuildSubMap(GameMap& map, const LevelSpec& l) {
    Built b;
    GridWalls walls;
    for (const Edge& e : TraceEdges(l)) walls.push_back({static_cast<StdWall*>(NewWall(e.x1, e.z1, e.x2, e.z2)), e});
    MakeRooms(map, l, walls, b);
    DressWalls(map, l, walls, b);
    AddWallEffects(b);
    PlaceThings(map, l);
    PlaceActors(map, l);
    // Drawn in, so no longer empty, and in need of a compile.
    map.CurrentSubMap()->SetModified(true);
    map.CurrentSubMap()->SetCompiled(false);
    return b;
}

Wall* FindSpecial(const Built& b, int effect) {
    for (const auto& [tag, wall] : b.special)
        if (tag->effect == effect) return wall;
    return nullptr;
}

void PlaceStart(GameMap& map, double cx, double cz, int32_t heading) {
    Player& p = map.StartPlayer();
    p.x = int32_t(cx * Cell) * 65536;
    p.z = int32_t(cz * Cell) * 65536;
    const Room* r = RoomAt(p.x >> 16, p.z >> 16);
    p.y = ((r ? r->floorHeight : 0) + Player::BodyHeight / 2) * 65536;
    p.heading = heading;
}

void Save(const Output& out, GameMap& map, const std::string& name, const std::string& briefing) {
    Compile(map);
    map.SaveFile(out.PathOf(std::string(MapsDir) + name + ".map"));
    std::string text;
    for (char c : briefing) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    out.Save(std::string(MapsDir) + name + ".txt", text);
}

// ------------------------------------------------------------ the levels

const char* const Brick = "walls\\brick.img";
const char* const Stone = "walls\\stone.img";
const char* const Steel = "walls\\steel.img";
const char* const Metal = "walls\\metal.img";

LevelSpec Demo1() {
    LevelSpec l;
    l.grid = {
        "#################",
        "#AAAAAA#CCCCCCCC#",
        "#AAAAAAdCCCCCCCC#",
        "#AAAAAA#CCCCCCCC#",
        "#AAAAAA#CCCCCCCC#",
        "#WW###D##########",
        "#BBBBBBBBBLLFFFX#",
        "#BBBBBBBBBLLFFFX#",
        "#################",
    };
    l.rooms = {
        {'A', 0, 128, "floors\\tiles.img", "ceilings\\panels.img", Brick, 0},
        {'d', 0, 0, "floors\\deck.img", "floors\\deck.img", Steel, 0, Kind::Door, 0, false, 112},
        {'C', 0, 160, "floors\\grass.img", "sky\\dusk.smg", Stone, 0},
        {'W', 40, 100, "floors\\deck.img", "ceilings\\plaster.img", Stone, 0},
        {'D', 0, 0, "floors\\deck.img", "floors\\deck.img", Metal, 0, Kind::SwitchDoor, 0, false, 112},
        {'B', 0, 192, "floors\\wood.img", "ceilings\\beams.img", Stone, 2, Kind::Plain, 0, true},
        {'L', 0, 224, "floors\\deck.img", "ceilings\\plaster.img", Metal, 0, Kind::Lift, 0, false, 96},
        {'F', 96, 224, "floors\\redtiles.img", "ceilings\\plaster.img", "walls\\redbrick.img", 0},
        {'X', 96, 224, "floors\\redtiles.img", "ceilings\\panels.img", "walls\\redbrick.img", 0, Kind::Plain,
         Room::ExitMission},
    };
    l.edges = {
        {3, 1, 'n', "walls\\switch.ims", EdgeSpec::Switch},
        {3, 7, 's', "walls\\slime.ims", EdgeSpec::Animate},
        {4, 7, 's', "walls\\slime.ims", EdgeSpec::Animate},
        {8, 7, 's', "walls\\crack.ims", EdgeSpec::Explode},
        {1, 1, 'w', "walls\\wood.img"},
    };
    l.between = {{'W', 'B', "walls\\grate.wsp"}};
    l.things = {
        {9.5, 1.5, "objects\\health.spt", 1, 0, 2},   {10.5, 1.5, "objects\\armor.spt", 1, 1, 2},
        {11.5, 1.5, "objects\\shotgun.spt", 1, 3, 1}, {12.5, 1.5, "objects\\ammosg.spt", 1, 8, 1},
        {13.5, 1.5, "objects\\machgun.spt", 1, 2, 1}, {14.5, 1.5, "objects\\ammomg.spt", 1, 7, 1},
        {9.5, 4.5, "objects\\lasergun.spt", 1, 4, 1}, {10.5, 4.5, "objects\\ammolas.spt", 1, 9, 1},
        {11.5, 4.5, "objects\\rocketl.spt", 1, 5, 0}, {12.5, 4.5, "objects\\rockets.spt", 1, 10, 1},
        {13.5, 4.5, "objects\\chaingun.spt", 1, 6, 1}, {14.5, 4.5, "objects\\ammocg.spt", 1, 11, 1},
        {9.5, 3.0, "objects\\granades.spt", 1, 12, 1}, {10.5, 3.0, "objects\\mines.spt", 1, 13, 0},
        {11.5, 3.0, "objects\\keyred.spt", 1, 14, 0}, {12.5, 3.0, "objects\\keygreen.spt", 1, 15, 0},
        {13.5, 3.0, "objects\\keyblue.spt", 1, 16, 0}, {14.5, 3.0, "objects\\detonatr.spt", 1, 17, 1},
        {15.4, 1.6, "objects\\barrel.spt", 3, 0, 0},  {15.4, 4.4, "objects\\plant.spt", 3, 0, 0},
        {1.5, 1.5, "objects\\lamp.spt", 3, 0, 0},     {6.5, 4.5, "objects\\lamp.spt", 3, 0, 0},
        {4.0, 3.0, "objects\\ceillamp.spt", 0, 0, 0}, {5.0, 6.5, "objects\\barrel.spt", 3, 0, 0},
        {14.5, 6.5, "objects\\pillar.spt", 3, 0, 0},
    };
    // One of every kind the player meets: a target to practise on in the
    // hall, a turret, a ship and a ship to board in the courtyard, a walker
    // with a shotgun and a mine in the corridor, a hover in the red room.
    l.actors = {
        {1.5, 3.5, 6, 0, 0, 0},
        {15.2, 3.0, 1, 0, 1, 512},
        {11.5, 2.2, 2, 0, 0, 768, 80},
        {9.0, 2.2, 7, 0, 0, 0},
        {2.0, 6.5, 3, 1, 2, 0},
        {7.5, 6.5, 5, 0, 0, 0},
        {13.0, 6.5, 4, 0, 0, 512, 60},
    };
    return l;
}

void WriteDemo1(const Output& out) {
    auto map = std::make_unique<GameMap>();
    map->MakeCurrent(0);
    const LevelSpec l = Demo1();
    Built b = BuildSubMap(*map, l);
    // The switch on the hall's north wall opens and closes the door to the
    // corridor.
    EventHook hook;
    hook.source = FindSpecial(b, EdgeSpec::Switch);
    hook.target = b.rooms.at('D');
    hook.event = uint32_t(CmdToggle) << 16 | Open;
    map->hooks.Add(hook);
    PlaceStart(*map, 5.5, 1.5, 320);
    Save(out, *map, "demo1",
         "Welcome to Wendrovik.\n"
         "\n"
         "The hall opens onto a courtyard\n"
         "under the evening sky: take what\n"
         "you find there.\n"
         "\n"
         "The switch on the north wall opens\n"
         "the door to the corridor below.\n"
         "Ride the lift at its end up to the\n"
         "red room: that is the way out.\n");
}

LevelSpec Demo2West() {
    LevelSpec l;
    l.grid = {
        "#######",
        "#HHHHHH",
        "#HHHHHH",
        "#HHHHHH",
        "#HHHHHH",
        "#HHHHHH",
        "#HHHHHH",
        "#######",
    };
    // The middle three cells of the east wall look into the east wing.
    l.rooms = {{'H', 0, 160, "floors\\tiles.img", "ceilings\\plaster.img", Stone, 0}};
    for (int z = 1; z <= 6; ++z) l.edges.push_back({6, z, 'e', Stone, z >= 2 && z <= 4 ? EdgeSpec::Portal : EdgeSpec::Plain});
    l.things = {{2.0, 2.0, "objects\\pillar.spt", 3, 0, 0},
                {2.0, 5.0, "objects\\pillar.spt", 3, 0, 0},
                {4.5, 3.5, "objects\\health.spt", 1, 0, 1}};
    return l;
}

LevelSpec Demo2East() {
    LevelSpec l;
    l.grid = {
        "##############",
        "#######KKKKKK#",
        "#######KKKKKK#",
        "#######KKKKKK#",
        "#######KKKKKK#",
        "#######KKKKKK#",
        "#######KKKKKK#",
        "##############",
    };
    l.rooms = {{'K', 0, 160, "floors\\wood.img", "ceilings\\beams.img", "walls\\wood.img", 0, Kind::Plain,
                Room::ExitMission}};
    for (int z = 1; z <= 6; ++z) l.edges.push_back({7, z, 'w', "walls\\wood.img", EdgeSpec::Plain});
    l.things = {{10.0, 3.5, "objects\\lamp.spt", 3, 0, 0},
                {12.0, 1.5, "objects\\barrel.spt", 3, 0, 0},
                {12.0, 5.5, "objects\\plant.spt", 3, 0, 0},
                {9.0, 5.0, "objects\\armor.spt", 1, 1, 2}};
    // A machine-gun walker guards the way out.
    l.actors = {{11.0, 3.5, 3, 0, 1, 512}};
    return l;
}

void WriteDemo2(const Output& out) {
    auto map = std::make_unique<GameMap>();
    map->MakeCurrent(0);
    const LevelSpec west = Demo2West();
    Built w = BuildSubMap(*map, west);
    const int32_t east = map->AddSubMap();
    map->SetCurrentIndex(east);
    map->SelectSubMap(east);
    const LevelSpec eastSpec = Demo2East();
    BuildSubMap(*map, eastSpec);
    map->SetCurrentIndex(0);
    map->SelectSubMap(0);
    // The portal walls of the hall show the east wing, a sub-map of its own.
    for (const auto& [tag, wall] : w.special) {
        if (tag->effect != EdgeSpec::Portal) continue;
        Selection.Clear();
        Selection.AddUnique(wall, 3, 0);
        LinkWallToSubMap(*map, Wall::PortalMiddle, east + 1);
    }
    Selection.Clear();
    PlaceStart(*map, 2.5, 3.5, 0);
    Save(out, *map, "demo2",
         "Two halls, two sub-maps.\n"
         "\n"
         "The east wall of the stone hall\n"
         "looks into the timber wing, which\n"
         "is a sub-map of its own, joined to\n"
         "this one by portals.\n");
}

}  // namespace

void WriteMaps(const Output& out) {
    // The maps name their pictures relative to the textures directory, from
    // which the map's picture list loads them.
    const std::string savedDir = TexturesDirectory;
    TexturesDirectory = out.PathOf(std::string(TexturesDir) + "x");
    TexturesDirectory.resize(TexturesDirectory.size() - 1);
    const std::string savedMusic = MusicFileName;
    MusicFileName = MusicFile;
    WriteDemo1(out);
    WriteDemo2(out);
    TexturesDirectory = savedDir;
    MusicFileName = savedMusic;
    out.Save(GameListFile, std::string("demo1.map\r\ndemo2.map\r\n"));
}

}  // namespace datakit
