/*
 * Changes a texture's scale live and picks a palette colour from a grid. In the scale dialog each
 * slider move goes through Moved(), which updates the text, the texture and the game window, so
 * Cancel has to undo work already done. Run() is its entry point because it places the slider
 * before showing the dialog. The colour dialog draws and hit-tests with the same cell arithmetic,
 * which must stay in step.
 */
#include "editor/dialogs/texscaledlgs.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "editor/app/gamedata.h"
#include "engine/pictures/reftex.h"
#include "platform/prompt.h"

namespace {
constexpr int SliderId = 1743;
constexpr int TextId = 10;
// The slider cannot be centred on zero by itself: positions 0 to 16 stand for exponents -8 to 8.
constexpr int Offset = 8;  // slider position of the exponent 0
}  // namespace

TxScaleDlg::TxScaleDlg(QWidget* parent, Texture* picture, std::function<void()> redraw)
    : KitDialog(parent, Resource, "IDD_TXSCALE"),
      texture_(dynamic_cast<ScaledTexture*>(picture)),
      redraw_(std::move(redraw)) {
    if (texture_) original_ = texture_->scale;
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLineEdit(this);
    text->setObjectName(ControlName(TextId));
    text->setReadOnly(true);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(ControlName(SliderId));
    slider->setRange(0, 2 * Offset);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(200);
    layout->addWidget(text);
    layout->addWidget(slider);
    auto* row = new QHBoxLayout;
    QPushButton* ok = AddButton("OK", DialogId::Ok);
    QPushButton* cancel = AddButton("Cancel", DialogId::Cancel);
    QPushButton* reset = AddButton("&Reset 1:1", ResetId);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(reset);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { done(DialogId::Ok); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Closes through done(), not reject(), so the old scale is not put back over the reset.
    connect(reset, &QPushButton::clicked, this, [this] {
        if (texture_) texture_->SetScale(0);
        done(ResetId);
    });
    connect(slider, &QSlider::valueChanged, this, [this](int v) { Moved(v); });
}

int TxScaleDlg::Run() {
    if (!texture_) {
        ShowPrompt("Not a scaled texture !", "", PromptButtons::Ok);
        return DialogId::Cancel;
    }
    auto* slider = Control<QSlider>(*this, SliderId);
    const int position = texture_->Exponent() + Offset;
    // setValue() emits nothing when the value stays the same. A new slider stands at 0, so for
    // exponent -8 Moved() must be called directly to fill the text.
    if (slider->value() == position)
        Moved(position);
    else
        slider->setValue(position);
    const int r = exec();
    // reject() ends with 0, which becomes Cancel here along with any other unexpected result.
    return r == DialogId::Ok || r == ResetId ? r : DialogId::Cancel;
}

void TxScaleDlg::Moved(int position) {
    if (!texture_) return;
    const int e = position - Offset;
    QString text = "Scale = 1:1";
    // Position 11 is exponent 3 and shows "8:1"; position 6 is exponent -2 and shows "1:4".
    // Exponent 0 keeps the text set above.
    if (e > 0) text = QString("Scale = %1:1").arg(1 << e);
    if (e < 0) text = QString("Scale = 1:%1").arg(1 << -e);
    Control<QLineEdit>(*this, TextId)->setText(text);
    // Only a real move changes the picture: filling the slider keeps a stored
    // exponent outside the offered range as it was.
    if (texture_->Exponent() != e) texture_->SetScale(e);
    if (redraw_) redraw_();
}

void TxScaleDlg::reject() {
    // The saved scale field is written back directly, then redrawn so that the game window no
    // longer shows the trial scale.
    if (texture_) texture_->scale = original_;
    if (redraw_) redraw_();
    done(0);
}

GetColorDialog::GetColorDialog(QWidget* parent, int* colour) : KitDialog(parent, Resource, ""), colour_(colour) {
    resize(256, 256);
}

void GetColorDialog::paintEvent(QPaintEvent*) {
    const int cw = width() / 16, ch = height() / 16;
    if (cw < 1 || ch < 1) return;
    QPainter p(this);
    p.setPen(QPen(Qt::white, 1));
    // The index gives the cell: colour 10 is column 10 of row 0, colour 245 is column 5 of row 15.
    // Cells outside 10 to 245 stay empty.
    for (int i = 10; i <= 245; ++i) {
        p.setBrush(QColor::fromRgb(ScreenPalette[i]));
        // A one-pixel outline adds a pixel to each side length, so cw - 1 by ch - 1 fills the cell
        // exactly without overlapping its neighbour.
        p.drawRect((i % 16) * cw, (i / 16) * ch, cw - 1, ch - 1);
    }
}

void GetColorDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return KitDialog::mouseReleaseEvent(event);
    const int cw = width() / 16, ch = height() / 16;
    // A window under 16 pixels in either direction would lead to a division by zero below.
    if (cw < 1 || ch < 1) return;
    const QPoint at = event->position().toPoint();
    const int col = at.x() / cw, row = at.y() / ch;
    // The division leaves a remainder strip: at width 260 the cells are 16 wide, and x = 258 gives
    // column 16, which is no cell.
    if (col < 0 || col > 15 || row < 0 || row > 15) return;
    const int index = row * 16 + col;
    // The index is written even for an empty cell, where the dialog stays open, so the caller
    // should use the value only after OK.
    if (colour_) *colour_ = index;
    if (index >= 10 && index <= 245) done(DialogId::Ok);
}
