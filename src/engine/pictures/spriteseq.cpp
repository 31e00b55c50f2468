/*
 * Plays sprite animations: Read keeps only names, Link turns them into frame pointers, and
 * FrameFor picks a frame from the thing's counter and advances it. While frames is empty, the
 * sequence returns itself.
 */
#include "engine/pictures/spriteseq.h"

#include <algorithm>

#include "engine/pictures/txfile.h"

WR_STREAMABLE_IMPL(SpriteSeq, 0);
WR_STREAMABLE_IMPL(Sprite3D, 0);

void SpriteSeq::Read(ibstream& is, uint8_t) {
    frameNames.Read(is);
    frameCount = frameNames.Count();
    frames.clear();
    maxWidth = maxHeight = 0;
}

void SpriteSeq::Write(obstream& os) { frameNames.Write(os); }

void SpriteSeq::Link() {
    std::vector<Texture*> got = LinkFrameNames(*this, frameNames, Entries());
    if (got.empty()) return;
    // Built aside, so a rejected frame leaves the earlier links untouched.
    std::vector<Sprite*> f;
    f.reserve(got.size());
    int32_t mw = 0, mh = 0;
    for (uint32_t i = 0; i < got.size(); ++i) {
        auto* s = dynamic_cast<Sprite*>(got[i]);
        // SpriteSeq is itself a Sprite, so the first cast alone would let a nested sequence
        // through.
        if (!s || dynamic_cast<SpriteSeq*>(got[i]))
            RejectSequence(*this, "frame " + frameNames[i].str() + " is not a plain sprite");
        mw = std::max(mw, s->width);
        mh = std::max(mh, s->height);
        f.push_back(s);
    }
    frames = std::move(f);
    maxWidth = mw;
    maxHeight = mh;
}

void SpriteSeq::Forget(const Texture* picture) {
    // Entry finds frames by position, so taking out just one would shift the others.
    if (HasFrame(picture)) frames.clear();
}

bool SpriteSeq::HasFrame(const Texture* picture) const {
    return picture && std::find(frames.begin(), frames.end(), picture) != frames.end();
}

Sprite* SpriteSeq::Entry(uint32_t e) {
    if (frames.empty()) return this;
    return frames[std::min<size_t>(e, frames.size() - 1)];
}

Sprite* SpriteSeq::FrameFor(SpriteAnim& a) {
    // Taken before the counter moves: with 3 frames, 370 ms shows frame 2, then 20 ms more gives
    // index 3 and restarts at 0.
    uint32_t c = a.animCounter;
    if (!(a.state & 1)) {
        a.animCounter += a.frameTime;
        if ((a.animCounter >> 7) >= frameCount) a.animCounter = 0;
    }
    return Entry(c >> 7);
}

void Sprite3D::Read(ibstream& is, uint8_t version) {
    SpriteSeq::Read(is, version);
    // Leftover names are ignored: 12 names give 2 frames per view.
    frameCount = frameNames.Count() / 5;
}

uint32_t Sprite3D::ViewFor(int32_t viewerHeading, int32_t heading, uint32_t& mirror) {
    // Headings are rounded to eighths of a turn: viewer 256 and heading 0 give 6, which becomes
    // view 2 mirrored.
    int64_t v = (((int64_t(viewerHeading) + 0x40) >> 7) - ((int64_t(heading) + 0x40) >> 7) + 4) & 7;
    if (v > 4) {
        v = 8 - v;
        mirror = MirrorFlag;
    }
    return uint32_t(v);
}

Sprite* Sprite3D::FrameFor(SpriteAnim& a) {
    uint32_t view = ViewFor(a.viewerHeading, a.heading, a.mirror);
    uint32_t f = a.animCounter >> 8;
    if (!(a.state & 1)) {
        a.animCounter += a.frameTime;
        if ((a.animCounter >> 8) >= frameCount) a.animCounter = 0;
    }
    if (frameCount == 0) return this;
    // Capped within the view, so a large counter cannot run into the next view's frames.
    return Entry(view * frameCount + std::min(f, frameCount - 1));
}
