/*
 * Converts bitmaps to textures from a dialog and builds animated sequences out of numbered frames.
 * The edits are copied into one shared record, which the conversion reads together with a set of
 * hooks for the title, the wait cursor and sequences. When the conversion needs a sequence,
 * MakeSequence asks for the frame count, derives the names and lets the user swap single frames in
 * a second dialog. PlugTextureDialogs ties all this to the editor's command and gives other code a
 * way to browse for textures.
 */
#include "editor/dialogs/newtexdlgs.h"

#include <strings.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editcore/bmpconv.h"
#include "editcore/newtexture.h"
#include "editcore/texfiles.h"
#include "editor/dialogs/texfiledlgs.h"
#include "editor/frame/commands.h"
#include "editor/frame/editclient.h"
#include "engine/pictures/imageseq.h"
#include "engine/pictures/spriteseq.h"
#include "engine/pictures/txload.h"
#include "platform/prompt.h"

namespace {
namespace Id {
constexpr int Source = 101, BrowseFrom = 107, Destination = 103, BrowseTo = 104, SameDir = 111, Backup = 106;
constexpr int Red = 105, Green = 108, Blue = 109, Accuracy = 110, Convert = 102;
constexpr int List = 10, Browse = 11, Delete = 12, View = 13, Add = 14;
}  // namespace Id

// The new-texture dialog's record: lives with the program, reset whenever
// the dialog is made.
NewTextureData g_newTexture;

// The validator limits typing to 0 to 255 but still lets the field be left empty, so readers of a
// number edit can get an empty string.
QLineEdit* Edit(QWidget* parent, int id, bool number) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(ControlName(id));
    if (number) {
        e->setValidator(new QIntValidator(0, 255, e));
        e->setMaxLength(3);
    } else {
        e->setMaxLength(255);
    }
    return e;
}
}  // namespace

NewTextureDlg::NewTextureDlg(QWidget* parent, std::string& result)
    : KitDialog(parent, Resource, "New Texture "), result_(result) {
    // The reset comes first, since it would wipe the defaults below. Those come from the current
    // key colour and tolerance, so each opening starts from them and not from the last entries.
    g_newTexture = NewTextureData{};
    g_newTexture.accuracy = std::to_string(BitmapKeyTolerance);
    g_newTexture.red = std::to_string(BitmapKeyColor.red);
    g_newTexture.green = std::to_string(BitmapKeyColor.green);
    g_newTexture.blue = std::to_string(BitmapKeyColor.blue);
    // Stays empty unless Convert is pressed.
    result_.clear();

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Puts the label at col and its edit in the next column, across span columns: the two paths
    // span 3, the numbers 1.
    auto labelled = [this, grid](const char* text, QWidget* buddy, int row, int col, int span) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);  // shows the mnemonic and gives it to the edit
        grid->addWidget(label, row, col);
        grid->addWidget(buddy, row, col + 1, 1, span);
    };
    labelled("Convert &From:", Edit(this, Id::Source, false), 0, 0, 3);
    grid->addWidget(AddButton("Browse", Id::BrowseFrom), 0, 4);
    labelled("&To:", Edit(this, Id::Destination, false), 1, 0, 3);
    grid->addWidget(AddButton("Browse", Id::BrowseTo), 1, 4);
    grid->addWidget(AddButton("Same Dir", Id::SameDir), 2, 4);
    auto* backup = new QCheckBox("Make Backup", this);
    backup->setObjectName(ControlName(Id::Backup));
    grid->addWidget(backup, 2, 1);
    const struct {
        const char* label;
        int id;
    } numbers[] = {{"Red:", Id::Red}, {"Green:", Id::Green}, {"Blue:", Id::Blue}, {"Accuracy -+:", Id::Accuracy}};
    // Two pairs to a row from row 3 on: Accuracy, i = 3, gets row 4 and column 2, with its edit in
    // column 3.
    for (int i = 0; i < 4; ++i) {
        labelled(numbers[i].label, Edit(this, numbers[i].id, true), 3 + i / 2, (i % 2) * 2, 1);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    QPushButton* done = AddButton("&Done", DialogId::Ok);
    QPushButton* convert = AddButton("&Convert", Id::Convert);
    QPushButton* cancel = AddButton("Cancel", DialogId::Cancel);
    // Enter in an edit starts the conversion instead of closing the dialog.
    convert->setDefault(true);
    row->addWidget(done);
    row->addWidget(convert);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(done, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(convert, &QPushButton::clicked, this, [this] { ConvertBitmaps(); });
    connect(Control<QPushButton>(*this, Id::BrowseFrom), &QPushButton::clicked, this, [this] { CmBrowseFrom(); });
    connect(Control<QPushButton>(*this, Id::BrowseTo), &QPushButton::clicked, this, [this] { CmBrowseTo(); });
    connect(Control<QPushButton>(*this, Id::SameDir), &QPushButton::clicked, this, [this] { CmSameDir(); });
}

void NewTextureDlg::SetupWindow() {
    Control<QCheckBox>(*this, Id::Backup)->setChecked(g_newTexture.makeBackup);
    auto set = [this](int id, const std::string& s) { Control<QLineEdit>(*this, id)->setText(QString::fromStdString(s)); };
    set(Id::Source, g_newTexture.source);
    set(Id::Destination, g_newTexture.destination);
    set(Id::Accuracy, g_newTexture.accuracy);
    set(Id::Blue, g_newTexture.blue);
    set(Id::Green, g_newTexture.green);
    set(Id::Red, g_newTexture.red);
}

// Needed apart from TransferOut because Convert uses the values while the dialog is still open.
void NewTextureDlg::ReadFields() {
    g_newTexture.makeBackup = Control<QCheckBox>(*this, Id::Backup)->isChecked();
    auto get = [this](int id) { return Control<QLineEdit>(*this, id)->text().toStdString(); };
    g_newTexture.source = get(Id::Source);
    g_newTexture.destination = get(Id::Destination);
    g_newTexture.accuracy = get(Id::Accuracy);
    g_newTexture.blue = get(Id::Blue);
    g_newTexture.green = get(Id::Green);
    g_newTexture.red = get(Id::Red);
}

void NewTextureDlg::TransferOut() { ReadFields(); }

// Qt stacks override cursors, so each set needs one restore. Ignoring a repeated state keeps the
// two paired, however often the conversion reports busy.
void NewTextureDlg::Busy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void NewTextureDlg::ConvertBitmaps() {
    ReadFields();
    ConvertHooks hooks;
    hooks.caption = [this](const std::string& t) { setWindowTitle(QString::fromStdString(t)); };
    hooks.busy = [this](bool on) { Busy(on); };
    hooks.makeSequence = [this](TextureKind kind, const std::string& first) {
        // MakeSequence waits for the user, so the wait cursor is taken off while its boxes are
        // open and put back before the conversion goes on.
        Busy(false);
        std::unique_ptr<Texture> t = MakeSequence(this, kind, first);
        Busy(true);
        return t;
    };
    // The leading :: is required: inside this class the plain name means the method, which hides
    // the free function.
    result_ = ::ConvertBitmaps(g_newTexture, hooks);
    // Restores the cursor if the conversion ended while still busy; otherwise it does nothing.
    Busy(false);
}

void NewTextureDlg::CmBrowseFrom() {
    auto* source = Control<QLineEdit>(*this, Id::Source);
    TextureFileDialog dlg(this, TextureFileDialog::FixedTypeOpen, 0x2211, source->text().toStdString());
    // Cut to 255 bytes, in keeping with the edit's limit of 255 characters.
    if (dlg.exec() == QDialog::Accepted) source->setText(QString::fromStdString(dlg.ChosenName().substr(0, 255)));
}

void NewTextureDlg::CmBrowseTo() {
    auto* dest = Control<QLineEdit>(*this, Id::Destination);
    std::string name = dest->text().toStdString();
    // The name goes in as the starting value and comes back as the choice; the edit changes only
    // when the browser reports one.
    if (BrowseTextureSave(this, name, 0x2417)) dest->setText(QString::fromStdString(name));
}

// Fills the destination with the source's directory under the textures and an open name. A source
// of "walls\brick.bmp" below the textures directory gives "walls\*.", and one directly in it gives
// "*.".
void NewTextureDlg::CmSameDir() {
    const std::string source = Control<QLineEdit>(*this, Id::Source)->text().toStdString();
    std::optional<std::string> rel;
    // The prefix is compared without regard to case. Sources that do not start with it, or are
    // shorter, go to TexturesRelative.
    if (source.size() >= TexturesDirectory.size() &&
        strncasecmp(source.c_str(), TexturesDirectory.c_str(), TexturesDirectory.size()) == 0)
        rel = source.substr(TexturesDirectory.size());
    else
        rel = TexturesRelative(source);
    // A source with no place under the textures leaves the destination untouched.
    if (!rel) return;
    std::replace(rel->begin(), rel->end(), '/', '\\');  // names under the textures use backslashes
    const size_t sep = rel->find_last_of("\\/");
    const std::string dest = (sep == std::string::npos ? std::string() : rel->substr(0, sep + 1)) + "*.";
    Control<QLineEdit>(*this, Id::Destination)->setText(QString::fromStdString(dest));
}

CreateAnimTexDlg::CreateAnimTexDlg(QWidget* parent, TextureKind kind, const std::vector<std::string>& names,
                                   TxNameFile& frames)
    : KitDialog(parent, Resource, "Animated Textures"), kind_(kind), names_(names), frames_(frames) {
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(ControlName(Id::List));
    list->setMinimumWidth(260);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    QPushButton* browse = AddButton("Browse", Id::Browse);
    row->addWidget(browse);
    // Adding, deleting and viewing frames are not offered.
    for (auto [text, id] : {std::pair{"Add", Id::Add}, {"Delete", Id::Delete}, {"View", Id::View}}) {
        QPushButton* b = AddButton(text, id);
        b->setEnabled(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    AddButtons(layout, true, true, false);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { Browse(); });
}

void CreateAnimTexDlg::SetupWindow() {
    auto* list = Control<QListWidget>(*this, Id::List);
    list->clear();
    for (const std::string& n : names_) list->addItem(QString::fromStdString(n));
    // Browse acts on the current item, so the first frame is selected to make the button work at
    // once.
    if (list->count() > 0) list->setCurrentRow(0);
}

void CreateAnimTexDlg::Browse() {
    auto* list = Control<QListWidget>(*this, Id::List);
    QListWidgetItem* item = list->currentItem();
    // Without a current item, or with a name of one character or less, there is nothing to
    // replace.
    if (!item || item->text().size() <= 1) return;
    std::string name = item->text().toStdString();
    // Frames of an image sequence are picked among images; both other kinds, SpriteSeq and
    // Sprite3D, take sprites.
    const uint32_t selector = 0x2000 | (kind_ == TxKind::ImageSeq ? TxKind::Image : TxKind::Sprite);
    // A choice that differs only in case keeps the old spelling.
    if (BrowseTexture(this, name, selector) && strcasecmp(name.c_str(), item->text().toStdString().c_str()) != 0)
        item->setText(QString::fromStdString(name));
}

void CreateAnimTexDlg::TransferOut() {
    auto* list = Control<QListWidget>(*this, Id::List);
    // Emptied first, so the file holds just the list's rows, in their order, with no names left
    // from before.
    frames_.Clear();
    for (int i = 0; i < list->count(); ++i) frames_.Add(TxName(list->item(i)->text().toStdString()));
}

// Returns a new sequence owned by the caller, or null when the count or name is refused or the
// frame dialog is not closed with OK. Cancelling the count box does not stop it: that goes on with
// one frame.
std::unique_ptr<Texture> MakeSequence(QWidget* parent, TextureKind kind, const std::string& firstFrame) {
    const char* title = kind == TxKind::SpriteSeq ? "SpriteSequence" : kind == TxKind::Sprite3D ? "Sprite3D" : "ImageSeq";
    QInputDialog ask(parent);
    ask.setWindowTitle(title);
    ask.setLabelText("Num frames");
    ask.setTextValue("1");
    ask.setOption(QInputDialog::UsePlainTextEditForTextInput, false);
    // The answer counts whatever closed the box; Cancel leaves one frame.
    const QString answer = ask.exec() == QDialog::Accepted ? ask.textValue().left(32) : QString("1");
    bool number = false;
    int count = answer.trimmed().toInt(&number);
    // Text that is no number counts as 0, below the smallest count, so a refusal is then reported
    // as a wrong number of frames.
    if (!number) count = 0;
    const std::optional<std::vector<std::string>> names = AnimFrameNames(kind, firstFrame, count);
    // The count tells the two causes apart: outside 1 to MaxAnimFrames the number is blamed,
    // otherwise the name is too short.
    if (!names) {
        ShowPrompt(count < 1 || count > MaxAnimFrames
                       ? "The number of frames must be 1 to " + std::to_string(MaxAnimFrames)
                       : "The name " + firstFrame + " is too short to number its frames",
                   "", PromptButtons::Ok);
        return nullptr;
    }
    std::unique_ptr<Texture> seq;
    // Points into the sequence that seq will own. Moving a unique_ptr does not move the object, so
    // the pointer stays good. It is taken while the concrete type is known, before the object is
    // held as a plain Texture.
    TxNameFile* frames = nullptr;
    if (kind == TxKind::ImageSeq) {
        auto s = std::make_unique<ImageSeq>();
        frames = &s->frameNames;
        seq = std::move(s);
    } else {
        std::unique_ptr<SpriteSeq> s;
        if (kind == TxKind::Sprite3D)
            s = std::make_unique<Sprite3D>();
        else
            s = std::make_unique<SpriteSeq>();
        frames = &s->frameNames;
        seq = std::move(s);
    }
    CreateAnimTexDlg dlg(parent, kind, *names, *frames);
    // OK has run TransferOut, which filled the sequence's frame names through the pointer. On any
    // other result the unfinished sequence is destroyed here.
    if (dlg.Execute() != DialogId::Ok) return nullptr;
    return seq;
}

// The command keeps a reference to the client, which must therefore outlive it.
void PlugTextureDialogs(EditClient& client) {
    client.PlugCommand(Cmd::ConvertBitmap, [&client] {
        std::string result;
        NewTextureDlg dlg(client.window(), result);
        dlg.Execute();
    });
    // The active window is looked up at each call, so the browser opens over whatever dialog asked
    // for it.
    SetTextureBrowser([](std::string& name, uint32_t flags) {
        return BrowseTexture(QApplication::activeWindow(), name, flags);
    });
}
