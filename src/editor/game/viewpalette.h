// The palette window: the 256 colours of the display palette as a 16 x 16
// grid, colour i at row i / 16 and column i % 16, each cell a sixteenth of
// the window.
#pragma once

#include <QWidget>

class ViewPalette : public QWidget {
public:
    explicit ViewPalette(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {480, 320}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
