/*
 * Connects picks in the game view and the panel's own controls to the panel model, and copies the
 * model's state back into the widgets. A pick comes through the hook set by Install, which creates
 * the panel when needed and hands it the target. Commands from bars, buttons and menus change the
 * model or open a dialog from the replaceable PanelDialogs table; SetupControls or the lighter
 * refresh methods then show the result. While widgets are filled from the model, settingUp_ stops
 * their signals from coming back as user input. While a dialog runs, AcceptEditPicks is off, so
 * that a pick cannot change the target beneath it.
 */
#include "editor/game/editdlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/app/help.h"
#include "editor/dialogs/effectdlgs.h"
#include "editor/dialogs/newtexdlgs.h"
#include "editor/dialogs/objectdlgs.h"
#include "editor/dialogs/texfiledlgs.h"
#include "editor/dialogs/texscaledlgs.h"
#include "editor/game/gamewindow.h"
#include "engine/map/gamemap.h"
#include "engine/objects/room.h"
#include "engine/objects/wall.h"
#include "engine/pictures/txfile.h"
#include "platform/prompt.h"

namespace {

// Picks are refused while a modal dialog of the panel runs.
class RefusePicks {
public:
    // Saves the flag instead of assuming true, so that a guard nested in another puts back false
    // and picks stay refused until the outer guard ends.
    RefusePicks() : old_(AcceptEditPicks) { AcceptEditPicks = false; }
    ~RefusePicks() { AcceptEditPicks = old_; }
    RefusePicks(const RefusePicks&) = delete;
    RefusePicks& operator=(const RefusePicks&) = delete;

private:
    bool old_;
};

QScrollBar* MakeBar(QWidget* parent, int id) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(ControlName(id));
    b->setMinimumWidth(200);
    return b;
}

QLabel* MakeLabel(QWidget* parent, int id, const char* text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(ControlName(id));
    return l;
}

QPushButton* MakeButton(QWidget* parent, int id, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(ControlName(id));
    return b;
}

// The panel created by the hook in Install. A panel constructed directly is not entered here, so
// the live preview of the browse dialog does not reach it.
EditDlg* g_panel = nullptr;

}  // namespace

namespace {

// The editor's own dialogs for the panel's commands.
EditPanelDialogs EditorDialogs() {
    EditPanelDialogs d;
    d.editRoom = [](QWidget* parent, Room* room) -> Room* {
        RoomEditDlg dlg(parent, room);
        dlg.Execute();
        // The inspector follows a replacement and forgets a deleted room.
        return dynamic_cast<Room*>(dlg.GetObject());
    };
    // Cancel gives no value, while an empty string is a valid answer of a finished dialog; callers
    // must keep the two apart.
    d.newTexture = [](QWidget* parent) -> std::optional<std::string> {
        std::string name;
        NewTextureDlg dlg(parent, name);
        // Done without a conversion leaves the name empty: the panel refuses it
        // like any other name without an extension.
        if (dlg.Execute() != DialogId::Ok) return std::nullopt;
        return name;
    };
    // The dialog works on a copy of the current name. Its preview goes through g_panel, because
    // this function has just a parent widget and no panel to call.
    d.browseTexture = [](QWidget* parent, const std::string& current, int filter) -> std::optional<std::string> {
        std::string name = current;
        auto preview = [](const std::string& n) {
            if (g_panel) g_panel->EvTextureSelected(QString::fromStdString(n));
        };
        if (!BrowseTexture(parent, name, static_cast<uint32_t>(filter), preview)) return std::nullopt;
        return name;
    };
    d.chooseColour = [](QWidget* parent) -> std::optional<int> {
        int colour = 0;
        GetColorDialog dlg(parent, &colour);
        if (dlg.Execute() != DialogId::Ok) return std::nullopt;
        return colour;
    };
    d.wallEffects = [](QWidget* parent, StdWall* wall) {
        WallEffectsDlg dlg(parent, wall);
        dlg.Execute();
    };
    d.roomEffects = [](QWidget* parent, Room* room) {
        RoomEffectsDlg dlg(parent, room);
        dlg.Execute();
    };
    d.scaleTexture = [](QWidget* parent, Texture* scaled) {
        TxScaleDlg dlg(parent, scaled, [] {
            if (GameWindow* gw = GameWindow::Instance()) gw->RenderFrame();
        });
        dlg.Run();
    };
    return d;
}

}  // namespace

// The table is built on first use and returned by reference, so an entry replaced by a caller is
// what the panel finds at its next lookup.
EditPanelDialogs& PanelDialogs() {
    static EditPanelDialogs dialogs = EditorDialogs();
    return dialogs;
}

// ------------------------------------------------------------------ SliderDlg
SliderDlg::SliderDlg(QWidget* parent) : KitDialog(parent, 23150, "Adjust Value") {
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName(ControlName(23151));
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName(ControlName(23153));
    bar_->setMinimumWidth(240);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    AddButtons(layout, true, true, false);
    // The bar counts from 0, so the minimum is added back: with a range of -256 to 256 the bar
    // runs from 0 to 512, and position 300 means value 44.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (updating_) return;
        value_ = position + min_;
        label_->setText(QString("%1  %2").arg(text_).arg(value_));
        emit valueChanged(value_);
    });
    Update();
}

// A maximum below the minimum is raised to it, leaving one possible value; std::clamp needs its
// bounds in order. The current value is pulled into the new range without a valueChanged signal.
void SliderDlg::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    Update();
}

// Clamps to the range in force now, so SetRange must come first: with the default 0 to 100,
// setting -50 stores 0, and a later wider range does not bring -50 back.
void SliderDlg::SetValue(int v) {
    value_ = std::clamp(v, min_, max_);
    Update();
}

void SliderDlg::SetText(const QString& text) {
    text_ = text.left(255);
    Update();
}

// Both setRange and setValue can make the bar emit valueChanged. With updating_ set the handler
// ignores that, so a half-updated bar cannot overwrite value_ and no listener hears of a change
// made by code. The label must therefore be written here as well.
void SliderDlg::Update() {
    updating_ = true;
    bar_->setRange(0, max_ - min_);
    bar_->setValue(value_ - min_);
    label_->setText(QString("%1  %2").arg(text_).arg(value_));
    updating_ = false;
}

// -------------------------------------------------------------------- MsgDlg
MsgDlg::MsgDlg(QWidget* parent, const QString& text, const QString& caption) : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(ControlName(23151));
    layout->addWidget(label);
}

// -------------------------------------------------------------------- EditDlg
EditDlg::EditDlg(QWidget* parent, GameMap& map) : QWidget(parent, Qt::Tool), model_(map) {
    setWindowTitle("GDD_GAMEEDIT");
    setObjectName(ControlName(ResourceId));
    auto* grid = new QGridLayout(this);
    labelX_ = MakeLabel(this, 2, "X-Offset:");
    labelY_ = MakeLabel(this, 1, "Y-Offset:");
    labelLight_ = MakeLabel(this, 8, "Lightlevel:");
    // The control id goes into the object name, and the scroll handler below turns it back into a
    // number to tell the model which bar moved. Renaming a bar would break that link.
    barX_ = MakeBar(this, EditPanelModel::BarX);
    barY_ = MakeBar(this, EditPanelModel::BarY);
    barLight_ = MakeBar(this, EditPanelModel::BarLight);
    grid->addWidget(labelX_, 0, 0);
    grid->addWidget(barX_, 0, 1, 1, 3);
    grid->addWidget(labelY_, 1, 0);
    grid->addWidget(barY_, 1, 1, 1, 3);
    grid->addWidget(labelLight_, 2, 0);
    grid->addWidget(barLight_, 2, 1, 1, 3);

    auto* frame = new QFrame(this);
    frame->setObjectName(ControlName(236));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QGridLayout(frame);
    name_ = new QLineEdit(frame);
    name_->setObjectName(ControlName(15));
    name_->setReadOnly(true);
    b16_ = MakeButton(frame, 16, "&Edit");
    frameLayout->addWidget(name_, 0, 0);
    frameLayout->addWidget(b16_, 0, 1);
    grid->addWidget(frame, 3, 0, 1, 4);

    b10_ = MakeButton(this, 10, "Middle");
    b11_ = MakeButton(this, 11, "Lock");
    b9_ = MakeButton(this, 9, "Reverse");
    b12_ = MakeButton(this, 12, "Open");
    grid->addWidget(b10_, 4, 0);
    grid->addWidget(b11_, 4, 1);
    grid->addWidget(b9_, 4, 2);
    grid->addWidget(b12_, 4, 3);

    // The window menu's items, on a menu button (a tool window has no system menu).
    menuButton_ = new QToolButton(this);
    menuButton_->setText("Menu");
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    sysMenu_ = new QMenu(menuButton_);
    menuButton_->setMenu(sysMenu_);
    grid->addWidget(menuButton_, 5, 0);
    struct Item {
        int id;
        const char* text;
        bool separatorBefore, checkable;
    };
    // Each id serves both as the action's object name, from which RefreshMenu finds the item's
    // state, and as the argument of SysCommand. The order here is just the order on screen.
    const Item items[] = {
        {23051, "Left Ceil", true, false},        {23053, "Right Ceil", false, false},
        {23054, "Upper", false, false},           {23055, "Middle", false, false},
        {23056, "Lower", false, false},           {23050, "Left Floor", false, false},
        {23052, "Right Floor", false, false},     {23058, "Toggle middle", true, false},
        {23059, "Reverse texture", false, true},  {23060, "Locked", false, true},
        {23063, "Edit Room Light", true, false},  {23061, "Edit Left Room", false, false},
        {23062, "Edit Right Room", false, false}, {23064, "Wall Effects", true, false},
        {23065, "Room Effects", false, false},
    };
    for (const Item& i : items) {
        if (i.separatorBefore) sysMenu_->addSeparator();
        QAction* a = sysMenu_->addAction(i.text);
        a->setObjectName(ControlName(i.id));
        a->setCheckable(i.checkable);
        const int id = i.id;
        connect(a, &QAction::triggered, this, [this, id] { SysCommand(id); });
    }

    popup_ = new QMenu(this);
    for (auto [id, text] : {std::pair{205, "&New"}, {213, "&Browse"}, {215, "&Poly"}, {216, "&Scale"}}) {
        QAction* a = popup_->addAction(text);
        a->setObjectName(ControlName(id));
        // A copy in a plain variable, since a structured binding cannot be captured by a lambda
        // before C++20.
        const int cmd = id;
        connect(a, &QAction::triggered, this, [this, cmd] { PictureCommand(cmd); });
    }

    for (QScrollBar* bar : {barX_, barY_, barLight_}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int position) {
            // SetupControls moves the bars too; without this test, loading a new target would
            // scroll its picture or change its light.
            if (settingUp_) return;
            model_.Scroll(static_cast<EditPanelModel::Bar>(bar->objectName().toInt()), position);
            // Refreshes labels and menu but leaves the bars alone, so the bar being dragged is not
            // set again under the user's hand.
            RefreshLabels();
            RefreshMenu();
        });
    }
    connect(b10_, &QPushButton::clicked, this, [this] {
        Report(model_.ToggleMiddle());
        SetupControls();
    });
    // This button has two roles: on a room surface it opens the room's inspector, on other targets
    // it toggles the lock.
    connect(b11_, &QPushButton::clicked, this, [this] {
        if (model_.IsRoomSurface())
            EditRoom(model_.TargetRoom());
        else
            model_.ToggleLock();
        SetupControls();
    });
    connect(b9_, &QPushButton::clicked, this, [this] {
        model_.ReverseOrFlip();
        SetupControls();
    });
    connect(b12_, &QPushButton::clicked, this, [this] { model_.Open(); });
    connect(b16_, &QPushButton::clicked, this, [this] { popup_->popup(mapToGlobal(contentsRect().topLeft())); });

    // Lets a change inside the model redraw the game view at once. The callback holds this panel's
    // pointer, which is sound because the model is a member and ends with the panel.
    model_.onChanged = [this] { Changed(); };
    AcceptEditPicks = true;
    SetupControls();
}

EditDlg::~EditDlg() {
    // Another panel's destruction must not clear the pointer. Once it is null, the next pick
    // creates a new panel.
    if (g_panel == this) g_panel = nullptr;
}

// The hook keeps a pointer to the map, so the map must outlive the hook. No panel is made until
// the first pick, and a pick is dropped when there is neither a panel nor a game window to own
// one.
void EditDlg::Install(GameMap& map) {
    GameMap* m = &map;
    GameWindow::SetEditPanelHook([m](const DrawObj& pick, int editFlag) {
        GameWindow* gw = GameWindow::Instance();
        if (!g_panel && gw) {
            g_panel = new EditDlg(gw, *m);
            // Beside the game view, not over it.
            g_panel->move(gw->mapToGlobal(QPoint(gw->width() + 8, 0)));
            g_panel->show();
        }
        if (g_panel) g_panel->SetTarget(pick, editFlag);
    });
}

void EditDlg::Changed() {
    if (GameWindow* gw = GameWindow::Instance()) gw->RenderFrame();
}

void EditDlg::Report(EditPanelModel::Outcome outcome) {
    using O = EditPanelModel::Outcome;
    switch (outcome) {
    case O::Done: break;
    case O::Beep: QApplication::beep(); break;
    case O::UnknownType:
        ShowPrompt("Current texture type unknown!", "ERROR", PromptButtons::Ok, PromptIcon::Stop);
        break;
    case O::CantSet:
        ShowPrompt("Can't set current texture\non selected object!", "ERROR", PromptButtons::Ok, PromptIcon::Stop);
        break;
    }
}

// The controls are set up again whatever the outcome, so they match the model even after a pick
// that was reported as an error.
void EditDlg::SetTarget(const DrawObj& pick, int editFlag) {
    Report(model_.SetTarget(pick, editFlag));
    SetupControls();
}

void EditDlg::SetupControls() {
    settingUp_ = true;
    const EditPanelModel::Controls c = model_.GetControls();
    auto setBar = [](QScrollBar* bar, const EditPanelModel::BarSetup& s) {
        // The range must be set before the position, because a scroll bar clamps its value:
        // position 200 set while the old maximum is 100 would end up as 100.
        bar->setRange(0, s.range);
        bar->setSingleStep(s.line);
        bar->setPageStep(s.page);
        bar->setValue(s.position);
    };
    setBar(barX_, c.x);
    setBar(barY_, c.y);
    setBar(barLight_, c.light);
    for (QPushButton* b : {b10_, b11_, b9_, b16_}) b->setVisible(c.buttonsShown);
    b12_->setVisible(c.openShown);
    b10_->setText(QString::fromStdString(c.button10));
    b11_->setText(QString::fromStdString(c.button11));
    b9_->setText(QString::fromStdString(c.button9));
    name_->setText(QString::fromStdString(model_.PictureName()));
    // An empty caption keeps the title of the previous target.
    if (!model_.Caption().empty()) setWindowTitle(QString::fromStdString(model_.Caption()));
    settingUp_ = false;
    RefreshLabels();
    RefreshMenu();
}

void EditDlg::RefreshLabels() {
    const EditPanelModel::Controls c = model_.GetControls();
    // Empty X and Y texts leave the old labels standing; the light label is written each time.
    if (!c.labelX.empty()) labelX_->setText(QString::fromStdString(c.labelX));
    if (!c.labelY.empty()) labelY_->setText(QString::fromStdString(c.labelY));
    labelLight_->setText(QString::fromStdString(c.labelLight));
}

void EditDlg::RefreshMenu() {
    for (QAction* a : sysMenu_->actions()) {
        if (a->isSeparator()) continue;
        const int id = a->objectName().toInt();
        const EditPanelModel::MenuState s = model_.GetMenuState(id);
        // An effects dialog not installed leaves its item disabled.
        const EditPanelDialogs& d = PanelDialogs();
        // Each half of the test concerns a single id: for the wall effects item the first depends
        // on its dialog and the second is true; for an item that is neither, both are true.
        const bool installed = (id != EditPanelModel::MenuWallEffects || d.wallEffects) &&
                               (id != EditPanelModel::MenuRoomEffects || d.roomEffects);
        a->setEnabled(s.enabled && installed);
        // Qt flips a checkable item by itself when it is clicked; this sets it back to what the
        // model says. setChecked does not emit triggered, so it cannot start SysCommand again.
        if (a->isCheckable()) a->setChecked(s.checked);
    }
}

void EditDlg::SysCommand(int id) {
    using M = EditPanelModel;
    // SysCommand is public and can be called without the menu, so a disabled item has to be
    // refused here too. A thing as target takes none of these commands.
    if (model_.Kind() == M::ThingKind || !model_.GetMenuState(id).enabled) return;
    EditPanelDialogs& d = PanelDialogs();
    switch (id) {
    case M::MenuRoomLight: RoomLight(); break;
    case M::MenuLeftRoom:
    case M::MenuRightRoom: {
        StdWall* w = model_.TargetWall();
        // Left is the wall's front room and right its back room. Without a wall, or without a room
        // on that side, the command does nothing.
        Room* r = w ? (id == M::MenuLeftRoom ? w->front : w->back) : nullptr;
        if (r) {
            // The room becomes the model's target before the inspector opens, so that later light
            // and effects commands act on the room the user chose.
            model_.SetTargetRoom(r);
            EditRoom(r);
        }
        break;
    }
    case M::MenuWallEffects:
        if (d.wallEffects && model_.TargetWall()) {
            // The guard lives to the end of this block, so picks are accepted again before the
            // controls are refreshed.
            RefusePicks refuse;
            d.wallEffects(this, model_.TargetWall());
        }
        break;
    case M::MenuRoomEffects:
        if (d.roomEffects && model_.TargetRoom()) {
            RefusePicks refuse;
            d.roomEffects(this, model_.TargetRoom());
        }
        break;
    // The remaining ids are handled by the model itself, whose outcome is reported like that of a
    // button.
    default: Report(model_.MenuCommand(id)); break;
    }
    SetupControls();
}

void EditDlg::EditRoom(Room* room) {
    EditPanelDialogs& d = PanelDialogs();
    if (!room || !d.editRoom) return;
    // Declared outside the block so that the result survives the guard, which must be gone before
    // the redraw.
    Room* back;
    {
        RefusePicks refuse;
        back = d.editRoom(this, room);
    }
    // The room may have been replaced (the model then forgot it): read it back.
    if (back && model_.TargetWall()) model_.SetTargetRoom(back);
    Changed();
    SetupControls();
}

void EditDlg::RoomLight() {
    Room* room = model_.TargetRoom();
    if (!room) return;
    // The slider changes the room live, so the old level is kept for putting back on Cancel.
    const int old = room->light;
    SliderDlg slider(this);
    // Range first, then value, or the level would be clamped to the slider's default range. The
    // range also keeps each value within the int16_t that EvSliderValue casts to.
    slider.SetRange(-256, 256);
    slider.SetValue(old);
    slider.SetText("Room Light Level:");
    connect(&slider, &SliderDlg::valueChanged, this, &EditDlg::EvSliderValue);
    int result;
    {
        RefusePicks refuse;
        result = slider.Execute();
    }
    // Restores the level if the dialog ended other than with OK, and just while the same room is
    // still the target; otherwise the old level would be written to a different room.
    if (result != DialogId::Ok && model_.TargetRoom() == room) model_.SetRoomLight(old);
}

void EditDlg::EvSliderValue(int value) { model_.SetRoomLight(static_cast<int16_t>(value)); }

// The common path for a new, browsed, previewed or plain-colour picture: the name is resolved to a
// picture, the model applies it, and the controls follow.
void EditDlg::ApplyName(const std::string& name) {
    // A file that does not read as a picture is reported and changes nothing.
    Texture* picture = GetChosenTexture(model_.Map().Pictures(), name);
    if (!picture) return;
    Report(model_.ApplyPicture(picture));
    SetupControls();
}

void EditDlg::EvTextureSelected(const QString& name) { ApplyName(name.toStdString()); }

void EditDlg::PictureCommand(int id) {
    EditPanelDialogs& d = PanelDialogs();
    switch (id) {
    case 205:
        if (d.newTexture) {
            std::optional<std::string> name;
            {
                RefusePicks refuse;
                name = d.newTexture(this);
            }
            // Cancel ends quietly, whereas a name without a dot is reported: "BRICK" or an empty
            // name is refused, "BRICK.BMP" goes on to ApplyName.
            if (!name) break;
            if (name->find('.') == std::string::npos)
                ShowPrompt("Unknown texture type!", "ERROR", PromptButtons::Ok, PromptIcon::Stop);
            else
                ApplyName(*name);
        }
        break;
    case 213:
        if (d.browseTexture) {
            std::optional<std::string> name;
            {
                RefusePicks refuse;
                name = d.browseTexture(this, model_.PictureName(), model_.Kind() | 0x1000);
            }
            if (name) ApplyName(*name);
        }
        break;
    case 215:
        if (d.chooseColour) {
            std::optional<int> colour;
            {
                RefusePicks refuse;
                colour = d.chooseColour(this);
            }
            // A colour is passed on as a picture name, so colour 17 becomes "Poly 17.ply" and
            // takes the same path as a file.
            if (colour) ApplyName("Poly " + std::to_string(*colour) + ".ply");
        }
        break;
    case 216:
        if (Texture* scaled = model_.MakeScaled()) {
            // Shows the scaled picture in the panel before the dialog starts to change it.
            SetupControls();
            if (d.scaleTexture) {
                RefusePicks refuse;
                d.scaleTexture(this, scaled);
            }
            // ScaleDone follows each successful MakeScaled, even when no scaling dialog is
            // installed, so the model is not left in the middle of scaling.
            Report(model_.ScaleDone());
            SetupControls();
        }
        break;
    default: break;
    }
}

void EditDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Help::Show(ResourceId);
        return;
    }
    QWidget::keyPressEvent(event);
}

void EditDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The frame is a local of the constructor, so it is found by its id. Its geometry and the
    // event position are both in the panel's coordinates and can be compared directly.
    QWidget* frame = findChild<QWidget*>(ControlName(236));
    if (frame && frame->geometry().contains(event->pos())) popup_->popup(event->globalPos());
}
