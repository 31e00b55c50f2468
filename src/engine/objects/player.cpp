#include "engine/objects/player.h"

#include "engine/map/current.h"
#include "engine/pictures/sprite.h"
#include "engine/render/camera.h"

WR_STREAMABLE_IMPL(Player, 1);

int32_t LookOffset = 0;

namespace {

void DrawsNothing(GameObj*, void*) {}
int HandlesNothing(GameObj*, uint32_t, MsgParam1, MsgParam2) { return 0; }

// The player's pitch is held within -91..90 (as 0..1023); a file may hold
// any value the position dialog stored, but not an absurd one.
constexpr int32_t MaxStoredPitch = 1023;

}  // namespace

const GameObjBehaviour Player::Table{&DrawsNothing, &HandlesNothing};

Player::Player() : Player(Table) {}

Player::Player(const GameObjBehaviour& behaviour) : MovableDecor(behaviour) {
    Init();
    NewBody();
}

Player::~Player() {
    if (CurrentPlayer == this) CurrentPlayer = nullptr;
    sprite = nullptr;
}

void Player::NewBody() {
    auto b = std::make_unique<Sprite>();
    b->width = BodyWidth;
    b->height = BodyHeight;
    sprite = b.get();
    body_ = std::move(b);
}

GameObj* Player::Clone(uint32_t flags) const { return CloneInto(new Player(Behaviour()), flags); }

void Player::CopyFrom(const GameObj* source, int part) {
    MovableDecor::CopyFrom(source, part);
    sprite = body_.get();  // the body is the player's own, never shared
}

void Player::Init() {
    x = y = z = 0;
    heading = 0;
    pitch = 0;
    subMap = 0;
    ship = nullptr;
    speed = 0;
    LookOffset = 0;
    role |= PlayerSide;
}

void Player::Read(ibstream& is, uint8_t version) {
    ibstream::Reading r(is, "Player");
    const int32_t px = is.ReadS32();
    const int32_t py = is.ReadS32();
    const int32_t pz = is.ReadS32();
    const int32_t ph = is.ReadS32();
    const int32_t pp = is.ReadS32();
    uint8_t st = state, at = 0, op = 0, sm = 0;
    if (version >= 1) {
        st = is.ReadU8();
        is.ReadU8();  // the role: always the player's
        at = is.ReadU8();
        op = is.ReadU8();
        sm = is.ReadU8();
    }
    if (sm >= 8) is.Fail("Bad sub-map reading Player");
    if (pp < -MaxStoredPitch || pp > MaxStoredPitch) is.Fail("Bad pitch reading Player");
    x = px;
    y = py;
    z = pz;
    heading = ph;
    pitch = pp;
    state = st;
    role = PlayerSide;
    attr = at;
    options = op;
    subMap = sm;
    NewBody();
}

void Player::Write(obstream& os) {
    os.WriteS32(x);
    os.WriteS32(y);
    os.WriteS32(z);
    os.WriteS32(heading);
    os.WriteS32(pitch);
    os.WriteU8(state);
    os.WriteU8(role);
    os.WriteU8(attr);
    os.WriteU8(options);
    os.WriteU8(subMap);
}

void Player::Link() { FitHeight(); }

void Player::CopyStart(const Player& start, bool fresh) {
    x = start.x;
    z = start.z;
    y = start.y;
    heading = start.heading;
    pitch = start.pitch;
    subMap = start.subMap;
    keys = 0;
    if (fresh) {
        health = 100;
        armor = 20;
    }
}

int32_t Player::BodyHeightNow() const { return sprite ? sprite->height : BodyHeight; }

void Player::UpdateCamera() {
    CurrentPlayer = this;
    const int32_t eye = static_cast<int32_t>(static_cast<int64_t>(y) + static_cast<int64_t>(BodyHeightNow()) * 0x4000);
    const auto view = static_cast<int32_t>(static_cast<uint32_t>(heading) + static_cast<uint32_t>(LookOffset));
    SetCamera(TheCamera, x, z, eye, view, pitch);
}
