/*
 * Keeps an animation as frame names, which Link turns into picture pointers. Read drops the old
 * pointers, so GetFrame gives null until Link has run, although the frame count is already set.
 */
#include "engine/pictures/imageseq.h"

#include <algorithm>

#include "engine/pictures/txfile.h"

WR_STREAMABLE_IMPL(ImageSeq, 0);

void ImageSeq::Read(ibstream& is, uint8_t) {
    frameNames.Read(is);
    frameCount = frameNames.Count();
    frames.clear();
}

void ImageSeq::Write(obstream& os) { frameNames.Write(os); }

Texture* ImageSeq::GetFrame(uint32_t i) {
    if (frames.empty()) return nullptr;
    // With 4 frames, index 9 gives frame 3.
    return frames[std::min<size_t>(i, frames.size() - 1)];
}

void ImageSeq::Link() {
    std::vector<Texture*> got = LinkFrameNames(*this, frameNames, frameCount);
    if (got.empty()) return;
    std::vector<Image*> f;
    f.reserve(got.size());
    for (uint32_t i = 0; i < got.size(); ++i) {
        auto* img = dynamic_cast<Image*>(got[i]);
        // An ImageSeq is an Image too, so the first cast alone would let a nested sequence
        // through.
        if (!img || dynamic_cast<ImageSeq*>(got[i]))
            RejectSequence(*this, "frame " + frameNames[i].str() + " is not an image");
        f.push_back(img);
    }
    frames = std::move(f);
}

bool ImageSeq::Uses(const Texture* picture) const {
    return picture && std::find(frames.begin(), frames.end(), picture) != frames.end();
}

void ImageSeq::Forget(const Texture* picture) {
    if (Uses(picture)) frames.clear();
}
