/*
 * Edits the data of an elevator through a form of text and flags, and swaps the room for another
 * object when the user confirms. CmElevator copies the room into a form, lets the dialog work on
 * that copy and then applies it, so a cancelled dialog changes none of the room's elevator data.
 * Three tables tie control ids to form members and drive building, loading and storing alike.
 * Delete is a third way out beside OK and Cancel, reported by Run.
 */
#include "editor/dialogs/elevatordlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <span>

#include "editcore/selection.h"
#include "editor/dialogs/hookdlgs.h"
#include "editor/frame/commands.h"
#include "editor/frame/editclient.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "platform/prompt.h"

namespace {
// A pointer to member lets one loop serve every text field. A further field of this sort needs a
// row in the table, with no new code in the constructor, SetupWindow or TransferOut.
struct TextField {
    int id;
    const char* label;
    std::string ElevatorForm::*text;
};
const TextField Fields[] = {
    {9006, "Speed:", &ElevatorForm::speed},           {9007, "End point2:", &ElevatorForm::endPoint2},
    {9008, "End point1:", &ElevatorForm::endPoint1},  {9009, "Wait time:", &ElevatorForm::waitTime},
    {9010, "Ceil height:", &ElevatorForm::ceilHeight}, {9011, "Floor height:", &ElevatorForm::floorHeight},
    {9014, "Trigg flags:", &ElevatorForm::triggerFlags},
};

struct RadioField {
    int id;
    const char* label;
    bool ElevatorForm::*state;
};
const RadioField Kinds[] = {{9001, "Moving Ceil.", &ElevatorForm::movingCeil},
                            {9002, "Moving Floor.", &ElevatorForm::movingFloor}};
const RadioField Motions[] = {{9003, "Monostable.", &ElevatorForm::monostable},
                              {9004, "Bistable.", &ElevatorForm::bistable},
                              {9005, "Astable.", &ElevatorForm::astable}};
}  // namespace

ElevatorDlg::ElevatorDlg(QWidget* parent, ElevatorForm& form)
    : KitDialog(parent, Resource, "Make Elevator or Room"), form_(form) {
    auto* layout = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    // Radios exclude each other among siblings of one parent, so a box per table lets kind and
    // motion be chosen separately: 2 kinds times 3 motions give six combinations. Spans are used
    // because the tables differ in length.
    for (auto group : {std::span<const RadioField>(Kinds), std::span<const RadioField>(Motions)}) {
        auto* box = new QGroupBox(this);
        auto* v = new QVBoxLayout(box);
        for (const RadioField& r : group) {
            auto* b = new QRadioButton(r.label, box);
            b->setObjectName(ControlName(r.id));
            v->addWidget(b);
        }
        radios->addWidget(box);
    }
    layout->addLayout(radios);
    auto* fields = new QFormLayout;
    for (const TextField& f : Fields) {
        auto* e = new QLineEdit(this);
        e->setObjectName(ControlName(f.id));
        e->setMaxLength(255);
        fields->addRow(f.label, e);
    }
    auto* key = new QComboBox(this);
    key->setObjectName(ControlName(9015));
    fields->addRow("Key:", key);
    layout->addLayout(fields);
    auto* one = new QCheckBox("One Trigg", this);
    one->setObjectName(ControlName(9016));
    layout->addWidget(one);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = AddButton("Ok", DialogId::Ok);
    QPushButton* cancel = AddButton("Cancel", DialogId::Cancel);
    QPushButton* flags = AddButton("Flags", Flags);
    QPushButton* del = AddButton("Delete", Delete);
    // AddButton switches auto-default off, so the button that Enter presses has to be named here.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &KitDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &KitDialog::reject);
    connect(flags, &QPushButton::clicked, this, [this] { CmFlags(); });
    // Ends through reject so that TransferOut does not run and the form keeps its values. The flag
    // is what tells this exit from a plain Cancel.
    connect(del, &QPushButton::clicked, this, [this] {
        deleted_ = true;
        reject();
    });
    for (QPushButton* b : {ok, cancel, flags, del}) buttons->addWidget(b);
    layout->addLayout(buttons);
}

int ElevatorDlg::Run() {
    // Cleared for each run; otherwise an earlier Delete would hide the result of a later one.
    deleted_ = false;
    const int r = Execute();
    return deleted_ ? Delete : r;
}

void ElevatorDlg::SetupWindow() {
    for (const RadioField& r : Kinds) Control<QRadioButton>(*this, r.id)->setChecked(form_.*r.state);
    for (const RadioField& r : Motions) Control<QRadioButton>(*this, r.id)->setChecked(form_.*r.state);
    for (const TextField& f : Fields) Control<QLineEdit>(*this, f.id)->setText(QString::fromStdString(form_.*f.text));
    auto* key = Control<QComboBox>(*this, 9015);
    key->clear();
    for (const char* k : ElevatorKeys) key->addItem(k);
    // Keys 0 to 3 are selected as they are; a value outside that range, such as 4 or -1, shows the
    // first entry.
    key->setCurrentIndex(form_.key >= 0 && form_.key < 4 ? form_.key : 0);
    Control<QCheckBox>(*this, 9016)->setChecked(form_.oneTrigg);
}

void ElevatorDlg::TransferOut() {
    for (const RadioField& r : Kinds) form_.*r.state = Control<QRadioButton>(*this, r.id)->isChecked();
    for (const RadioField& r : Motions) form_.*r.state = Control<QRadioButton>(*this, r.id)->isChecked();
    for (const TextField& f : Fields) form_.*f.text = Control<QLineEdit>(*this, f.id)->text().toStdString();
    // currentIndex is -1 without a selection, which is stored as key 0.
    form_.key = std::max(0, Control<QComboBox>(*this, 9015)->currentIndex());
    form_.oneTrigg = Control<QCheckBox>(*this, 9016)->isChecked();
}

// Works on the text in edit 9014, not on the form. The new flags reach the form only if this
// dialog itself then ends with OK.
void ElevatorDlg::CmFlags() {
    auto* edit = Control<QLineEdit>(*this, 9014);
    uint32_t bits = static_cast<uint32_t>(ParseField(edit->text().toStdString(), 16, 0, 0xFFFF));
    // A record of its own: the hook editor's box states stay as they were.
    EventFlagsRecord record = EventFlagsToRecord(bits);
    EventFlagsDlg dlg(this, bits, &record);
    if (dlg.Execute() != DialogId::Ok) return;
    char buf[16];
    // Written as hexadecimal, so 26 appears as 0x1A. Even eight digits with prefix and terminator
    // take 11 of the 16 bytes.
    std::snprintf(buf, sizeof buf, "0x%X", bits);
    edit->setText(buf);
}

// Callers must go on with the returned pointer, since applying the form or making a plain room can
// put another object in the room's place.
Room* CmElevator(QWidget* parent, GameMap& map, Room* room) {
    if (!room) {
        ShowPrompt("You must select a Room first", "", PromptButtons::Ok);
        return nullptr;
    }
    if (map.CurrentSubMap()) map.CurrentSubMap()->SetModified(true);
    // Asked only for a plain room; an existing elevator goes straight to the dialog.
    if (!IsElevator(room) &&
        ShowPrompt("Convert to Elevator ?", "Room Edit", PromptButtons::OkCancel, PromptIcon::Question) !=
            PromptAnswer::Ok)
        return room;
    ElevatorForm form = ElevatorFormOf(*room);
    ElevatorDlg dlg(parent, form);
    switch (dlg.Run()) {
    case DialogId::Ok: return ApplyElevatorForm(map, room, form);
    case ElevatorDlg::Delete:
        // The dialog has already closed at this point, so refusing here returns the room
        // untouched.
        if (ShowPrompt("Delete Elevator and make Room ?", "Delete Elevator", PromptButtons::OkCancel,
                       PromptIcon::Question) != PromptAnswer::Ok)
            return room;
        return MakePlainRoom(map, room);
    default: return room;
    }
}

void PlugElevatorCommand(EditClient& client) {
    // The client is captured by reference and must outlive the command. CurrentMap is read when
    // the command runs, not when it is plugged in.
    client.PlugCommand(Cmd::Elevator, [&client] {
        if (!CurrentMap) return;
        Room* room = nullptr;
        // The assignment is intended: the cast's result is both tested and kept. When no selected
        // object is a room, the pointer ends up null and CmElevator shows its message.
        for (SelectObj* e : Selection)
            if ((room = dynamic_cast<Room*>(e->object))) break;
        CmElevator(&client, *CurrentMap, room);
    });
}
