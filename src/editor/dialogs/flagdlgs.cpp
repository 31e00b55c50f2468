/*
 * Edits object flags, the grid size, a heading, and the links of walls and rooms, each through a
 * small modal dialog. Each one turns a stored value into checked controls in SetupWindow and turns
 * the controls back into a value in TransferOut, which runs on OK alone. The flag, grid and
 * heading dialogs return their result through a record, module state or a reference, while the
 * link dialogs apply theirs to the map directly. Link lists are matched by row number, so the
 * lines must come in the same order on opening and on storing.
 */
#include "editor/dialogs/flagdlgs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editcore/flagedit.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"

namespace {

std::array<bool, 8> g_flagChecks{};
// Passes the choice between RunGrid and its dialog: RunGrid sets it beforehand, TransferOut
// overwrites it on OK, and RunGrid then reads it.
std::array<bool, 8> g_gridRadios{};
QString g_gridEdit;
std::array<bool, 8> g_angleRadios{};
bool g_visibleWall = false;

QRadioButton* Radio(QWidget* parent, const QString& text, int id) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(ControlName(id));
    return r;
}

// Checks or clears a radio of an exclusive group, also the last checked one.
void SetRadio(QRadioButton* r, bool on) {
    // Qt ignores an attempt to uncheck the checked button of an auto-exclusive group, so the rule
    // is lifted for the change and restored afterwards.
    r->setAutoExclusive(false);
    r->setChecked(on);
    r->setAutoExclusive(true);
}

void FillLinks(QListWidget* list, const std::vector<LinkLine>& lines, int32_t target) {
    list->clear();
    for (const LinkLine& l : lines) list->addItem(QString::fromStdString(l.text));
    // A target that matches no line gives row -1, which leaves the list without a selection.
    list->setCurrentRow(LinkLineOf(lines, target).value_or(-1));
}

// The inverse of FillLinks: a row becomes the target of the line at the same index, and no
// selection or a row past the end becomes 0.
int32_t TargetOf(const QListWidget* list, const std::vector<LinkLine>& lines) {
    const int row = list->currentRow();
    return row >= 0 && row < static_cast<int>(lines.size()) ? lines[row].target : 0;
}

}  // namespace

ObjectFlagDlg::ObjectFlagDlg(QWidget* parent, Record& record)
    : KitDialog(parent, Resource, "Object Flags Dialog"), record_(record) {
    auto* layout = new QVBoxLayout(this);
    for (int k = 0; k < 8; ++k) {
        auto* box = new QCheckBox(this);
        box->setObjectName(ControlName(10 + k));
        layout->addWidget(box);
    }
    AddButtons(layout, true, true, true);
}

void ObjectFlagDlg::SetupWindow() {
    // The shift binds tighter than the &, so this picks out bit k. Bits of 5 check boxes 10 and
    // 12.
    for (int k = 0; k < 8; ++k) g_flagChecks[k] = record_.bits >> k & 1;
    const std::vector<std::string> names = FlagNames(static_cast<int>(record_.kind));
    for (int k = 0; k < 8; ++k) {
        auto* box = Control<QCheckBox>(*this, 10 + k);
        box->setChecked(g_flagChecks[k]);
        // Kinds with fewer than eight names leave the remaining boxes without text; their bits are
        // still loaded and stored.
        box->setText(k < static_cast<int>(names.size()) ? QString::fromStdString(names[k]) : QString());
    }
}

void ObjectFlagDlg::TransferOut() {
    // Rebuilt from zero, so a cleared box really clears its bit. Boxes 10 and 12 give 1 + 4 = 5.
    record_.bits = 0;
    for (int k = 0; k < 8; ++k) {
        g_flagChecks[k] = Control<QCheckBox>(*this, 10 + k)->isChecked();
        if (g_flagChecks[k]) record_.bits |= 1u << k;
    }
}

// A negative kind means there are no flags to edit, and the call ends as if cancelled. Otherwise
// the dialog changes a local record, and the object is written only after OK.
int EditObjectFlags(QWidget* parent, GameObj& object) {
    const int kind = FlagKindOf(&object);
    if (kind < 0) return DialogId::Cancel;
    ObjectFlagDlg::Record record{static_cast<uint32_t>(kind), FlagBitsOf(object)};
    ObjectFlagDlg dlg(parent, record);
    const int result = dlg.Execute();
    if (result == DialogId::Ok) StoreFlagBits(object, record.bits);
    return result;
}

SetGridDlg::SetGridDlg(QWidget* parent) : KitDialog(parent, Resource, "Grid") {
    auto* layout = new QVBoxLayout(this);
    // The caption is the spacing, two to the power of the level: level 3 reads 8. The same index
    // into GridChoices is used for g_gridRadios, so their order must agree.
    for (const GridChoice& c : GridChoices) layout->addWidget(Radio(this, QString::number(1 << c.level), c.button));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(10802));
    layout->addWidget(edit);
    AddButtons(layout, true, true, false);
}

void SetGridDlg::SetupWindow() {
    for (size_t i = 0; i < GridChoices.size(); ++i)
        SetRadio(Control<QRadioButton>(*this, GridChoices[i].button), g_gridRadios[i]);
    Control<QLineEdit>(*this, 10802)->setText(g_gridEdit);
}

void SetGridDlg::TransferOut() {
    for (size_t i = 0; i < GridChoices.size(); ++i)
        g_gridRadios[i] = Control<QRadioButton>(*this, GridChoices[i].button)->isChecked();
    g_gridEdit = Control<QLineEdit>(*this, 10802)->text();
}

// The radios must be set before Execute, as SetupWindow reads them. A level that has no radio
// opens the dialog with none checked, and Cancel returns the level passed in.
int SetGridDlg::RunGrid(QWidget* parent, int level) {
    g_gridRadios.fill(false);
    if (const auto radio = GridRadioOf(level)) g_gridRadios[*radio] = true;
    SetGridDlg dlg(parent);
    if (dlg.Execute() != DialogId::Ok) return level;
    return GridLevelOf(g_gridRadios);
}

AngleDlg::AngleDlg(QWidget* parent, int32_t& heading) : KitDialog(parent, Resource, "Direction"), heading_(heading) {
    auto* layout = new QVBoxLayout(this);
    auto* circle = new QGridLayout;
    // Buttons 10..17 from the top, clockwise.
    const int places[8][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
    // Each pair is a row and a column: button 12 goes to row 1, column 2, the middle of the right
    // side. The centre cell stays empty.
    for (int i = 0; i < 8; ++i) circle->addWidget(Radio(this, QString(), 10 + i), places[i][0], places[i][1]);
    layout->addLayout(circle);
    AddButtons(layout, true, true, false);
}

void AngleDlg::SetupWindow() {
    // Cleared first, so a heading that fits none of the eight buttons leaves them all unchecked.
    g_angleRadios.fill(false);
    if (const auto b = AngleButtonOf(heading_)) g_angleRadios[*b] = true;
    for (int i = 0; i < 8; ++i) SetRadio(Control<QRadioButton>(*this, 10 + i), g_angleRadios[i]);
}

void AngleDlg::TransferOut() {
    for (int i = 0; i < 8; ++i) g_angleRadios[i] = Control<QRadioButton>(*this, 10 + i)->isChecked();
    // Writes through the reference into the caller's variable, which therefore keeps its old
    // heading after Cancel.
    heading_ = AngleHeadingOf(g_angleRadios);
}

WallMapLinkDlg::WallMapLinkDlg(QWidget* parent, GameMap& map, Wall& wall)
    : KitDialog(parent, Resource, "MapLink"), map_(map), wall_(wall) {
    auto* layout = new QHBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(ControlName(10));
    layout->addWidget(list);
    auto* side = new QVBoxLayout;
    // These three radios have the dialog as parent, whatever layout holds them, and so exclude one
    // another.
    side->addWidget(Radio(this, "Upper", 11));
    side->addWidget(Radio(this, "Middle", 12));
    side->addWidget(Radio(this, "Lower", 13));
    auto* visible = new QCheckBox("Visible Wall", this);
    visible->setObjectName(ControlName(15));
    side->addWidget(visible);
    AddButtons(side, true, true, false);
    layout->addLayout(side);
}

void WallMapLinkDlg::SetupWindow() {
    const WallLinkChoice c = WallLinkOf(wall_);
    FillLinks(Control<QListWidget>(*this, 10), LinkLines(map_), c.target);
    SetRadio(Control<QRadioButton>(*this, 11), c.upper);
    SetRadio(Control<QRadioButton>(*this, 12), c.middle);
    SetRadio(Control<QRadioButton>(*this, 13), c.lower);
    Control<QCheckBox>(*this, 15)->setChecked(g_visibleWall);
}

void WallMapLinkDlg::TransferOut() {
    g_visibleWall = Control<QCheckBox>(*this, 15)->isChecked();
    WallLinkChoice c;
    // The lines are built again rather than kept from SetupWindow; the selected row is valid only
    // because the same map yields the same list.
    c.target = TargetOf(Control<QListWidget>(*this, 10), LinkLines(map_));
    c.upper = Control<QRadioButton>(*this, 11)->isChecked();
    c.middle = Control<QRadioButton>(*this, 12)->isChecked();
    c.lower = Control<QRadioButton>(*this, 13)->isChecked();
    ApplyWallLink(map_, wall_, c);
}

RoomMapLinkDlg::RoomMapLinkDlg(QWidget* parent, GameMap& map, Room& room)
    : KitDialog(parent, Resource, "Link Room"), map_(map), room_(room) {
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    const std::pair<const char*, int> cols[] = {{"Floor", 10}, {"Ceiling", 11}};
    for (auto [title, id] : cols) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(title, this));
        auto* list = new QListWidget(this);
        list->setObjectName(ControlName(id));
        col->addWidget(list);
        auto* visible = new QCheckBox("Visible", this);
        // The check box id is the list's plus 2: floor uses 10 and 12, ceiling 11 and 13.
        visible->setObjectName(ControlName(id + 2));
        col->addWidget(visible);
        lists->addLayout(col);
    }
    layout->addLayout(lists);
    AddButtons(layout, true, true, false);
}

void RoomMapLinkDlg::SetupWindow() {
    const RoomLinkChoice c = RoomLinkOf(room_);
    // One set of lines serves both lists, since floor and ceiling choose from the same targets.
    const std::vector<LinkLine> lines = LinkLines(map_);
    FillLinks(Control<QListWidget>(*this, 10), lines, c.floorTarget);
    FillLinks(Control<QListWidget>(*this, 11), lines, c.ceilingTarget);
    Control<QCheckBox>(*this, 12)->setChecked(c.floorVisible);
    Control<QCheckBox>(*this, 13)->setChecked(c.ceilingVisible);
}

void RoomMapLinkDlg::TransferOut() {
    const std::vector<LinkLine> lines = LinkLines(map_);
    RoomLinkChoice c;
    c.floorTarget = TargetOf(Control<QListWidget>(*this, 10), lines);
    c.ceilingTarget = TargetOf(Control<QListWidget>(*this, 11), lines);
    c.floorVisible = Control<QCheckBox>(*this, 12)->isChecked();
    c.ceilingVisible = Control<QCheckBox>(*this, 13)->isChecked();
    // Marked here rather than on opening, so a cancelled dialog does not flag the sub-map as
    // changed.
    if (map_.CurrentSubMap()) map_.CurrentSubMap()->SetModified(true);
    ApplyRoomLink(map_, room_, c);
}

// The dialog is a temporary that lives until Execute returns, so the map and wall references it
// holds need to last no longer than this call.
int EditWallLink(QWidget* parent, GameMap& map, Wall& wall) { return WallMapLinkDlg(parent, map, wall).Execute(); }
int EditRoomLink(QWidget* parent, GameMap& map, Room& room) { return RoomMapLinkDlg(parent, map, room).Execute(); }
