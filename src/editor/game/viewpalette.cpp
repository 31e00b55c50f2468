/*
 * Reads ScreenPalette anew at each paint, so a changed palette shows at the next repaint.
 */
#include "editor/game/viewpalette.h"

#include <QPainter>

#include "editor/app/gamedata.h"

ViewPalette::ViewPalette(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Palette Window");
    resize(480, 320);
}

void ViewPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    for (int i = 0; i < 256; ++i) {
        const int row = i / 16, col = i % 16;
        // Multiplying before dividing leaves no gaps: at width 500, column 0 covers 0 to 30 and
        // column 1 covers 31 to 61.
        const QRect cell(QPoint(col * w / 16, row * h / 16), QPoint((col + 1) * w / 16 - 1, (row + 1) * h / 16 - 1));
        p.fillRect(cell, QColor::fromRgb(ScreenPalette[size_t(i)]));
    }
}
