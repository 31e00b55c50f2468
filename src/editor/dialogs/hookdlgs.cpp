/*
 * Shows the map's event hooks as a list and edits one hook at a time through small boxes. A hook's
 * event word holds two values: the trigger mask in its low 16 bits and the command to send in the
 * bits above. Each button first makes the list's row current in the model, since the model does
 * the editing. The flag and send boxes then work on a local copy that is stored on Ok, and the
 * list is rebuilt from the model's lines. Picks on the map take the same path through
 * SetChainSource and SetChainTarget.
 */
#include "editor/dialogs/hookdlgs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/app/gamedata.h"
#include "editor/app/help.h"
#include "editor/mapview/mapwindow.h"
#include "engine/events/hooks.h"
#include "engine/map/gamemap.h"
#include "platform/prompt.h"

namespace {

// Module-wide records: what the dialogs showed last.
EventFlagsRecord flagsRecord{};
// SetupWindow overwrites this from the caller's record at each opening, so nothing carries over
// from the last one.
struct {
    std::array<bool, 7> radios{};
    QString parameter = "0";
} sendRecord;

}  // namespace

// The word is held by reference and must outlive the dialog. Boxes run down two columns of eight:
// bit 10 lands in row 2, column 1.
EventFlagsDlg::EventFlagsDlg(QWidget* parent, uint32_t& word, EventFlagsRecord* ownRecord)
    : KitDialog(parent, Resource, "Trigg flags"), word_(word), own_(ownRecord) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int k = 0; k < 16; ++k) {
        auto* box = new QCheckBox(EventFlagNames[k][0] ? EventFlagNames[k] : QString("Bit %1").arg(k), this);
        box->setObjectName(ControlName(9101 + k));
        grid->addWidget(box, k % 8, k / 8);
    }
    layout->addLayout(grid);
    QPushButton* clear = AddButton("Clear All", 9132);
    // Clears the boxes only; the word keeps its value until TransferOut.
    connect(clear, &QPushButton::clicked, this, [this] {
        for (int k = 0; k < 16; ++k) Control<QCheckBox>(*this, 9101 + k)->setChecked(false);
    });
    layout->addWidget(clear);
    AddButtons(layout, true, true, false);
}

// A caller's own record decides what the boxes show and the word is not read. Without one, the
// shared record is first rebuilt from the word.
void EventFlagsDlg::SetupWindow() {
    EventFlagsRecord& r = own_ ? *own_ : flagsRecord;
    if (!own_) r = EventFlagsToRecord(word_);
    for (size_t i = 0; i < r.size(); ++i) Control<QCheckBox>(*this, EventFlagsRecordOrder[i])->setChecked(r[i]);
}

// Uses the same order table as SetupWindow, so entry i of the record means the same box both ways.
// The record and the word are both updated.
void EventFlagsDlg::TransferOut() {
    EventFlagsRecord& r = own_ ? *own_ : flagsRecord;
    for (size_t i = 0; i < r.size(); ++i) r[i] = Control<QCheckBox>(*this, EventFlagsRecordOrder[i])->isChecked();
    word_ = EventFlagsFromRecord(r);
}

SendEventDlg::SendEventDlg(QWidget* parent, SendEventRecord& record)
    : KitDialog(parent, Resource, "Trigg flags"), record_(record) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(SendEventNames[i], this);
        b->setObjectName(ControlName(9101 + i));
        layout->addWidget(b);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Param", this));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(9118));
    edit->setMaxLength(255);
    row->addWidget(edit);
    layout->addLayout(row);
    AddButtons(layout, true, true, false);
}

void SendEventDlg::SetupWindow() {
    sendRecord.radios = {};
    // A command without a button gives a negative index and leaves all seven radios off.
    if (const int32_t b = SendEventButton(record_.command); b >= 0) sendRecord.radios[b] = true;
    sendRecord.parameter = QString::number(record_.parameter);
    for (int i = 0; i < 7; ++i) {
        auto* b = Control<QRadioButton>(*this, 9101 + i);
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is
        // lifted while the states are set. Otherwise a radio could stay on when none should be.
        b->setAutoExclusive(false);
        b->setChecked(sendRecord.radios[i]);
        b->setAutoExclusive(true);
    }
    Control<QLineEdit>(*this, 9118)->setText(sendRecord.parameter);
}

// Cuts the text to 31 characters and parses it with the same limits as TransferOut, so text
// accepted here gives a number there.
bool SendEventDlg::CanClose() {
    if (ParseField(Control<QLineEdit>(*this, 9118)->text().left(31).toStdString(), INT32_MIN, INT32_MAX)) return true;
    ShowPrompt("The parameter is out of range.", "Trigg flags", PromptButtons::Ok, PromptIcon::Stop);
    return false;
}

void SendEventDlg::TransferOut() {
    // With no radio checked the command stays 0.
    record_.command = 0;
    for (int i = 0; i < 7; ++i) {
        sendRecord.radios[i] = Control<QRadioButton>(*this, 9101 + i)->isChecked();
        if (sendRecord.radios[i]) record_.command = SendEventCommand(i);
    }
    sendRecord.parameter = Control<QLineEdit>(*this, 9118)->text();
    record_.parameter = ParseField(sendRecord.parameter.left(31).toStdString(), INT32_MIN, INT32_MAX).value_or(0);
}

SelObjDlg::SelObjDlg(QWidget* parent, int& mask) : KitDialog(parent, Resource, "EventObject"), mask_(mask) {
    auto* layout = new QHBoxLayout(this);
    const char* names[] = {"Wall", "Room", "Thing"};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = AddButton(names[i], 10 + i);
        connect(b, &QPushButton::clicked, this, [this, i] {
            mask_ = 1 << i;
            // The qualified name runs QDialog's own accept and skips any override. By now the mask
            // holds one bit, the answer the caller reads.
            QDialog::accept();
        });
        layout->addWidget(b);
    }
}

void SelObjDlg::SetupWindow() {
    // A mask of 5 (1 + 4) shows Wall and Thing and hides Room.
    for (int i = 0; i < 3; ++i) Control<QPushButton>(*this, 10 + i)->setVisible(mask_ & (1 << i));
}

EventChainDlg::EventChainDlg(QWidget* parent)
    : KitDialog(parent, Resource, "Event Chains"), model_(TheGameMap()), list_(new QListWidget(this)) {
    setModal(false);
    ChainSource = ChainTarget = nullptr;
    WatchObjects(this);
    list_->setObjectName(ControlName(13));
    list_->setMinimumWidth(360);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    auto* buttons = new QVBoxLayout;
    struct {
        const char* text;
        int id;
    } const defs[] = {{"D&one", 1}, {"&New", 10}, {"&Delete", 11}, {"&Trigg", 12}, {"&Send", 14}, {"&Help", 9}};
    for (const auto& d : defs) buttons->addWidget(AddButton(d.text, d.id));
    buttons->addStretch();
    layout->addLayout(buttons);
    auto repaint = [] {
        if (MapWindow* w = MapWindow::Current()) w->Repaint();
    };
    // Control finds buttons by the ids given to AddButton, so these connects must follow the loop
    // above.
    connect(Control<QPushButton>(*this, 1), &QPushButton::clicked, this, &QDialog::close);
    connect(Control<QPushButton>(*this, 10), &QPushButton::clicked, this, [this] {
        model_.New();
        FillChainList(model_.Current());
    });
    connect(Control<QPushButton>(*this, 11), &QPushButton::clicked, this, [this] {
        model_.Select(list_->currentRow());
        if (!model_.HasCurrent()) return;
        model_.Delete();
        FillChainList(0);
    });
    connect(Control<QPushButton>(*this, 12), &QPushButton::clicked, this, [this] { Trigg(); });
    connect(Control<QPushButton>(*this, 14), &QPushButton::clicked, this, [this] { Send(); });
    connect(Control<QPushButton>(*this, 9), &QPushButton::clicked, this, [this] { Help::Show(ResourceId()); });
    connect(list_, &QListWidget::currentRowChanged, this, [this, repaint](int row) {
        // Clearing and filling the list also change its current row. Without this test the model
        // would follow those passing rows and the map would repaint for each.
        if (filling_) return;
        model_.Select(row);
        repaint();
    });
    FillChainList(0);
}

// Puts the index into the model itself at the end, because the row handler ignores changes while
// filling_ is set.
void EventChainDlg::FillChainList(int32_t index) {
    filling_ = true;
    list_->clear();
    for (const std::string& line : model_.Lines()) list_->addItem(QString::fromStdString(line));
    // An index past the end selects no row: after the last hook is deleted, index 0 with a count
    // of 0 gives -1.
    list_->setCurrentRow(index < list_->count() ? index : -1);
    filling_ = false;
    model_.Select(index);
}

void EventChainDlg::Trigg() {
    model_.Select(list_->currentRow());
    EventHook* h = model_.CurrentHook();
    if (!h) return;
    uint32_t mask = h->event & 0xFFFF;
    // Kept from before the box opens, so the refill returns to the same hook.
    const int32_t index = model_.Current();
    if (EventFlagsDlg(this, mask).Execute() == DialogId::Ok) model_.SetTrigger(mask);
    if (SubMap* s = TheGameMap().CurrentSubMap()) s->SetModified(true);
    FillChainList(index);
}

void EventChainDlg::Send() {
    model_.Select(list_->currentRow());
    EventHook* h = model_.CurrentHook();
    if (!h) return;
    // An event of 0x00030041 splits into command 3 here and mask 0x41 in Trigg.
    SendEventRecord record{h->event >> 16, static_cast<int32_t>(h->parameter)};
    const int32_t index = model_.Current();
    if (SendEventDlg(this, record).Execute() == DialogId::Ok) model_.SetSend(record.command, record.parameter);
    if (SubMap* s = TheGameMap().CurrentSubMap()) s->SetModified(true);
    FillChainList(index);
}

// The refill waits in the event queue, and the row is read when it runs, not when it is posted.
// The QPointer turns null if the window is deleted in between. With no row selected it falls back
// to the first.
void EventChainDlg::RefillLater() {
    QPointer<EventChainDlg> self(this);
    QMetaObject::invokeMethod(
        this, [self] { if (self) self->FillChainList(self->list_->currentRow() < 0 ? 0 : self->list_->currentRow()); },
        Qt::QueuedConnection);
}

void EventChainDlg::ObjectGone(const GameObj*, GameObj*) { RefillLater(); }
void EventChainDlg::MapReset() { RefillLater(); }

// Activating this window switches the map window to the Event tool, the one that picks sources and
// targets for the current hook.
bool EventChainDlg::event(QEvent* e) {
    const bool done = KitDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        if (MapWindow* w = MapWindow::Current()) w->SetTool(w->Tools().Tool(ToolSet::Event));
    return done;
}

// A pick with no current hook is dropped. The refill is needed because the list shows text made
// from the hooks, which does not follow the model by itself.
void SetChainSource(EventChainDlg& dialog, GameObj* object) {
    dialog.Model().Select(dialog.List()->currentRow());
    if (!dialog.Model().HasCurrent()) return;
    dialog.Model().SetSource(object);
    dialog.FillChainList(dialog.Model().Current());
}

void SetChainTarget(EventChainDlg& dialog, GameObj* object) {
    dialog.Model().Select(dialog.List()->currentRow());
    if (!dialog.Model().HasCurrent()) return;
    dialog.Model().SetTarget(object);
    dialog.FillChainList(dialog.Model().Current());
}
