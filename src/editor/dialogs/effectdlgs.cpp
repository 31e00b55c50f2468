/*
 * Shows the effect chain of a wall or room as a list and edits the live effect objects behind it.
 * The base list dialog owns the buttons and the pop-up menu and calls the virtual methods; the
 * wall and room versions carry them out on their own object. Line numbers in the list are used as
 * positions in the chain, so both must change together. Choosing Edit opens a settings dialog that
 * reads the effect in SetupWindow and writes it back in TransferOut, though a picture chosen there
 * is applied at once.
 */
#include "editor/dialogs/effectdlgs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editcore/effectedit.h"
#include "editor/dialogs/texfiledlgs.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/roomeffect.h"
#include "engine/objects/wall.h"
#include "engine/objects/walleffect.h"
#include "engine/pictures/txfile.h"
#include "engine/pictures/txload.h"

namespace {
// The texture animation's Strength edit is shown and never applied; it
// keeps the text it had when the dialog last ended with OK.
QString g_animationStrength;

QComboBox* AddList(QWidget* dlg, QBoxLayout* layout, const QString& label, int id) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, dlg));
    auto* box = new QComboBox(dlg);
    box->setObjectName(ControlName(id));
    row->addWidget(box);
    layout->addLayout(row);
    return box;
}

// Index -1 is a combo box's state with nothing selected; SelectedIn turns it back into an empty
// value, so "no choice" survives a round trip.
void SelectIn(QComboBox* box, std::optional<int> line) { box->setCurrentIndex(line.value_or(-1)); }

std::optional<int> SelectedIn(const QComboBox* box) {
    if (box->currentIndex() < 0) return std::nullopt;
    return box->currentIndex();
}
}  // namespace

// The menu starts empty here and is filled by the derived constructors. The list waits for
// SetupWindow, because a call to Fill from this constructor could not reach the derived class.
EffectListDlg::EffectListDlg(QWidget* parent) : KitDialog(parent, Resource, "Effects") {
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(ControlName(10));
    layout->addWidget(list_);
    auto* buttons = new QVBoxLayout;
    QPushButton* ok = AddButton("OK", DialogId::Ok);
    connect(ok, &QPushButton::clicked, this, &KitDialog::accept);
    buttons->addWidget(ok);
    menu_ = new QMenu(this);
    const std::pair<const char*, int> rows[] = {{"Add", 11}, {"Edit", 13}, {"Delete", 12}, {"Del All", 14}};
    for (auto [text, id] : rows) {
        QPushButton* b = AddButton(text, id);
        buttons->addWidget(b);
        // The init capture makes a plain copy, since a structured binding cannot portably be
        // captured by name.
        connect(b, &QPushButton::clicked, this, [this, id = id] {
            const int line = list_->currentRow();
            switch (id) {
            case 11:
                MarkModified();
                // popup returns at once. The effect is added later, when the chosen action fires
                // and calls AddEffect.
                menu_->popup(mapToGlobal(QPoint(0, 0)));
                break;
            case 13:
                // currentRow is -1 when nothing is selected; leaving here also keeps the sub-map
                // from being marked.
                if (line < 0) return;
                MarkModified();
                EditLine(line);
                break;
            case 12:
                if (line < 0) return;
                MarkModified();
                // takeItem hands the item over to the caller, hence the delete. The row goes only
                // when the effect was really removed, which keeps the later rows in step with the
                // chain.
                if (DeleteLine(line)) delete list_->takeItem(line);
                break;
            case 14:
                MarkModified();
                DeleteAll();
                list_->clear();
                break;
            }
        });
    }
    buttons->addStretch();
    layout->addLayout(buttons);
}

void EffectListDlg::SetupWindow() {
    list_->clear();
    Fill();
}

// The id serves twice: as the action's object name, by which it can be found, and as the value
// AddEffect switches on.
void EffectListDlg::AddMenuItem(const QString& text, int id) {
    QAction* a = menu_->addAction(text);
    a->setObjectName(ControlName(id));
    connect(a, &QAction::triggered, this, [this, id] { AddEffect(id); });
}

void EffectListDlg::MarkModified() {
    if (CurrentMap && CurrentMap->CurrentSubMap()) CurrentMap->CurrentSubMap()->SetModified(true);
}

WallEffectsDlg::WallEffectsDlg(QWidget* parent, StdWall* wall) : EffectListDlg(parent), wall_(wall) {
    AddMenuItem("&FlashLight", EffectMenu::FlashLight);
    AddMenuItem("&ScrollTex", EffectMenu::ScrollTex);
    AddMenuItem("&Switch", EffectMenu::Switch);
    AddMenuItem("&AnimateTex", EffectMenu::AnimateTex);
}

void WallEffectsDlg::Fill() {
    if (!wall_) return;
    for (const std::string& line : EffectLines(*wall_)) List()->addItem(QString::fromStdString(line));
}

// Builds the effect completely, including its settings dialog where it has one, before the wall
// receives it. A null wall or an unknown id leaves before anything is allocated.
void WallEffectsDlg::AddEffect(int id) {
    if (!wall_) return;
    WallEffect* e = nullptr;
    switch (id) {
    case EffectMenu::FlashLight: e = new WEFlashLight; break;
    case EffectMenu::ScrollTex: e = new WEScrollTex; break;
    case EffectMenu::Switch: {
        auto* s = new WESwitch;
        // Set before the dialog runs, so that ShowPicture has a texture to name and the effect
        // keeps one if the user picks no other.
        s->SetTexture(DefaultTexture);
        // Kept whatever the dialog ends with.
        WESwitchDlg(this, s).Execute();
        e = s;
        break;
    }
    case EffectMenu::AnimateTex: {
        auto* a = new WEAnimateTex;
        a->SetTexture(DefaultTexture);
        ETexAnimation(this, a).Execute();
        e = a;
        break;
    }
    default: return;
    }
    wall_->AddEffect(e);
    List()->addItem(e->ClassName());
}

void WallEffectsDlg::EditLine(int line) {
    if (!wall_) return;
    // dynamic_cast of a null pointer gives null, so a line without an effect falls through both
    // tests, as does an effect of a class that has no settings dialog here.
    WallEffect* e = EffectAt(*wall_, line);
    if (auto* s = dynamic_cast<WESwitch*>(e))
        WESwitchDlg(this, s).Execute();
    else if (auto* a = dynamic_cast<WEAnimateTex*>(e))
        ETexAnimation(this, a).Execute();
}

// The null test comes first and short-circuits; false tells the caller to keep the row.
bool WallEffectsDlg::DeleteLine(int line) { return wall_ && DeleteEffectAt(*wall_, line); }

void WallEffectsDlg::DeleteAll() {
    if (wall_) wall_->DeleteEffects();
}

RoomEffectsDlg::RoomEffectsDlg(QWidget* parent, Room* room) : EffectListDlg(parent), room_(room) {
    AddMenuItem("&FlashLight", EffectMenu::FlashLight);
}

void RoomEffectsDlg::Fill() {
    if (!room_) return;
    for (const std::string& line : EffectLines(*room_)) List()->addItem(QString::fromStdString(line));
}

void RoomEffectsDlg::AddEffect(int id) {
    // Flash light is the one kind a room's menu offers, so other ids are turned away.
    if (!room_ || id != EffectMenu::FlashLight) return;
    auto* f = new REFlashLight;
    f->setting = 1;
    room_->AddEffect(f);
    List()->addItem(f->ClassName());
}

void RoomEffectsDlg::EditLine(int line) {
    if (!room_) return;
    // The temporary dialog lives until the end of the statement, long enough for the modal run.
    if (auto* f = dynamic_cast<REFlashLight*>(EffectAt(*room_, line))) EFlashLightDlg(this, f).Execute();
}

bool RoomEffectsDlg::DeleteLine(int line) { return room_ && DeleteEffectAt(*room_, line); }

void RoomEffectsDlg::DeleteAll() {
    if (room_) room_->DeleteEffects();
}

PictureEffectDlg::PictureEffectDlg(QWidget* parent, int resource, const QString& caption, WallPictureEffect* effect)
    : KitDialog(parent, resource, caption), effect_(effect) {}

// Relies on the derived constructor having created edit 16. A texture for which the map has no
// name clears the edit.
void PictureEffectDlg::ShowPicture() {
    auto* edit = Control<QLineEdit>(*this, 16);
    if (!effect_ || !CurrentMap) return;
    const TxName* name = CurrentMap->Pictures().GetName(effect_->texture);
    edit->setText(name ? QString::fromStdString(name->str()) : QString());
}

// Edit and effect change together, and only after the picture has been obtained. If the browser is
// cancelled or GetChosenTexture returns null, both stay as they were.
void PictureEffectDlg::Browse() {
    if (!effect_ || !CurrentMap) return;
    auto* edit = Control<QLineEdit>(*this, 16);
    std::string name = edit->text().toStdString();
    if (name.size() > 256) name.resize(256);
    if (!BrowseTexture(this, name, 0x2008)) return;
    Texture* picture = GetChosenTexture(CurrentMap->Pictures(), name);
    if (!picture) return;
    edit->setText(QString::fromStdString(name));
    effect_->SetTexture(picture);
}

namespace {
// The picture row: read-only edit 16 and its Edit button.
void AddPictureRow(KitDialog* dlg, QBoxLayout* layout, QPushButton* edit) {
    // The button comes from the caller because AddButton is protected in KitDialog and its id
    // differs: 12 in the switch dialog, 10 in the animation dialog.
    auto* row = new QHBoxLayout;
    auto* name = new QLineEdit(dlg);
    name->setObjectName(ControlName(16));
    name->setReadOnly(true);
    name->setMinimumWidth(180);
    row->addWidget(name);
    row->addWidget(edit);
    layout->addLayout(row);
}
}  // namespace

WESwitchDlg::WESwitchDlg(QWidget* parent, WallPictureEffect* effect)
    : PictureEffectDlg(parent, Resource, "Switch Effect", effect) {
    auto* layout = new QVBoxLayout(this);
    QPushButton* edit = AddButton("Edit", 12);
    connect(edit, &QPushButton::clicked, this, [this] { Browse(); });
    AddPictureRow(this, layout, edit);
    AddList(this, layout, "Type", 10107);
    AddList(this, layout, "Key", 11);
    AddButtons(layout, true, true, false);
}

// Fills both lists before looking at the effect, so they have their entries even when it is null
// or of another class.
void WESwitchDlg::SetupWindow() {
    auto* kinds = Control<QComboBox>(*this, 10107);
    auto* keys = Control<QComboBox>(*this, 11);
    kinds->clear();
    keys->clear();
    for (const char* k : SwitchKinds) kinds->addItem(k);
    for (const char* k : SwitchKeys) keys->addItem(k);
    // A combo box selects its first entry when items are added to an empty list; this undoes that,
    // so a missing kind or key shows as blank.
    kinds->setCurrentIndex(-1);
    keys->setCurrentIndex(-1);
    auto* s = dynamic_cast<WESwitch*>(effect_);
    if (!s) return;
    const SwitchChoice c = SwitchChoiceOf(s->type);
    SelectIn(kinds, c.kind);
    SelectIn(keys, c.key);
    ShowPicture();
}

void WESwitchDlg::TransferOut() {
    // The kind comes first in the braces and the key second; swapping them would store a different
    // type.
    if (auto* s = dynamic_cast<WESwitch*>(effect_))
        s->type = SwitchType({SelectedIn(Control<QComboBox>(*this, 10107)), SelectedIn(Control<QComboBox>(*this, 11))});
}

ETexAnimation::ETexAnimation(QWidget* parent, WallPictureEffect* effect)
    : PictureEffectDlg(parent, Resource, "TexAnimation Effect", effect) {
    auto* layout = new QVBoxLayout(this);
    QPushButton* edit = AddButton("Edit", 10);
    connect(edit, &QPushButton::clicked, this, [this] { Browse(); });
    AddPictureRow(this, layout, edit);
    // Ids are unique only within one dialog: 11 is the type list here but the key list in the
    // switch dialog.
    AddList(this, layout, "Type", 11);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Strength", this));
    auto* strength = new QLineEdit(this);
    strength->setObjectName(ControlName(12));
    row->addWidget(strength);
    layout->addLayout(row);
    AddButtons(layout, true, true, false);
}

void ETexAnimation::SetupWindow() {
    auto* kinds = Control<QComboBox>(*this, 11);
    kinds->clear();
    for (const char* k : AnimationKinds) kinds->addItem(k);
    kinds->setCurrentIndex(-1);
    Control<QLineEdit>(*this, 12)->setText(g_animationStrength);
    auto* a = dynamic_cast<WEAnimateTex*>(effect_);
    if (!a) return;
    SelectIn(kinds, AnimationChoiceOf(a->type));
    ShowPicture();
}

void ETexAnimation::TransferOut() {
    // Stored before the cast, so the text is remembered even if the effect is not a texture
    // animation.
    g_animationStrength = Control<QLineEdit>(*this, 12)->text();
    if (auto* a = dynamic_cast<WEAnimateTex*>(effect_)) a->type = AnimationType(SelectedIn(Control<QComboBox>(*this, 11)));
}

EFlashLightDlg::EFlashLightDlg(QWidget* parent, REFlashLight* effect)
    : KitDialog(parent, Resource, "FlashLight Effect"), effect_(effect) {
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    // Each row gives the first of four consecutive ids: 101 to 104 for strength, 105 to 108 for
    // speed. The group boxes are the radios' parents, which makes the two choices independent.
    const std::pair<const char*, int> rows[] = {{"Strength", 101}, {"Speed", 105}};
    for (auto [title, first] : rows) {
        auto* group = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(group);
        for (int i = 0; i < 4; ++i) {
            auto* r = new QRadioButton(QString::number(i + 1), group);
            r->setObjectName(ControlName(first + i));
            v->addWidget(r);
        }
        groups->addWidget(group);
    }
    layout->addLayout(groups);
    AddButtons(layout, true, true, false);
}

// Choices count from 1 while the ids count from the group's first, so strength 3 checks radio 103.
// A null effect starts from a default FlashChoice.
void EFlashLightDlg::SetupWindow() {
    const FlashChoice c = effect_ ? FlashChoiceOf(effect_->setting) : FlashChoice{};
    for (int i = 0; i < 4; ++i) {
        // Unchecking one radio of an exclusive group needs the group off.
        for (int first : {101, 105}) {
            auto* r = Control<QRadioButton>(*this, first + i);
            r->setAutoExclusive(false);
            r->setChecked((first == 101 ? c.strength : c.speed) == i + 1);
            r->setAutoExclusive(true);
        }
    }
}

void EFlashLightDlg::TransferOut() {
    if (!effect_) return;
    // Turns the checked radio back into 1 to 4, or an empty value if none in the group is checked.
    auto checked = [this](int first) -> std::optional<int> {
        for (int i = 0; i < 4; ++i)
            if (Control<QRadioButton>(*this, first + i)->isChecked()) return i + 1;
        return std::nullopt;
    };
    // Speed goes first and strength second, the reverse of their order on screen.
    effect_->setting = FlashSetting({checked(105), checked(101)});
}
