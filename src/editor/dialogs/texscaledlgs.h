// Two small picture dialogs: the power-of-two scale of a scaled texture,
// shown in the game window while the slider moves, and the grid of the 236
// game colours from which plain-colour textures ("Poly %i.ply") are picked.
#pragma once

#include <functional>

#include "editor/dialogs/dialogkit.h"

class ScaledTexture;
class Texture;

class TxScaleDlg : public KitDialog {
public:
    static constexpr int Resource = 12;
    static constexpr int ResetId = 9;
    // redraw shows one game frame with the new scale (none: no game window).
    TxScaleDlg(QWidget* parent, Texture* picture, std::function<void()> redraw = {});

    // DialogId::Ok (the new scale kept), DialogId::Cancel (the scale put back;
    // at once when the picture is not a scaled texture) or ResetId (1:1).
    int Run();

    void reject() override;

private:
    void Moved(int position);

    ScaledTexture* texture_;
    int32_t original_ = 0;
    std::function<void()> redraw_;
};

class GetColorDialog : public KitDialog {
public:
    static constexpr int Resource = 8;
    // colour receives the index of the cell clicked; a game colour (10..245)
    // closes the dialog with OK.
    GetColorDialog(QWidget* parent, int* colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int* colour_;
};
