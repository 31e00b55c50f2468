/*
 * Builds the editor windows that inspect one room, wall or thing, plus the dialog that places the
 * start player. A table maps control ids to actions; it is filled when the first of these dialogs
 * is constructed, before any button looks its id up to decide whether it is enabled. Typed numbers
 * and list choices go straight into the inspected object, while buttons with their own dialogs go
 * through RunAction, which hands the action the object and a value and then redraws. Notices about
 * deleted or replaced objects change object_ at any time, even in the middle of an action, so
 * handlers read it afresh instead of keeping a pointer. Refresh looks controls up by id, so each
 * constructor creates its controls first and calls Refresh last.
 */
#include "editor/dialogs/objectdlgs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editcore/hookmodel.h"
#include "editcore/objectmodel.h"
#include "editor/app/gamedata.h"
#include "editor/dialogs/effectdlgs.h"
#include "editor/dialogs/elevatordlg.h"
#include "editor/dialogs/flagdlgs.h"
#include "editor/dialogs/newtexdlgs.h"
#include "editor/dialogs/texfiledlgs.h"
#include "editor/dialogs/texscaledlgs.h"
#include "editor/mapview/mapwindow.h"
#include "engine/map/gamemap.h"
#include "engine/map/submap.h"
#include "engine/objects/decoration.h"
#include "engine/objects/player.h"
#include "engine/objects/room.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"
#include "engine/pictures/sprite.h"
#include "engine/pictures/txfile.h"
#include "platform/prompt.h"

namespace InspectorActions {
namespace {
// The map is a function-local static, so it is constructed on the first call and is ready even for
// an Install made during static initialisation elsewhere.
std::map<int, InspectorAction>& Table() {
    static std::map<int, InspectorAction> table;
    return table;
}
}  // namespace
// A second Install under the same id replaces the first. Buttons read the table when they are
// built, so an action installed later does not enable a button that already exists.
void Install(int id, InspectorAction action) { Table()[id] = std::move(action); }
// An id without an entry and an id holding an empty function both give null, so callers need a
// single check before calling. The pointer stays valid when other ids are added, because std::map
// does not move its nodes.
const InspectorAction* Find(int id) {
    auto it = Table().find(id);
    return it == Table().end() || !it->second ? nullptr : &it->second;
}
}  // namespace InspectorActions

namespace {

// Set while the thing inspector fills its controls: the change handlers
// then ignore what the filling causes.
bool thingRefreshing = false;

// What the start position dialog showed last.
struct {
    // SetupWindow overwrites the three coordinates from the caller's record, but the ship flag has
    // no place in that record and is remembered only here between two openings of the dialog.
    QString x = "0", y = "0", z = "0";
    bool ship = false;
} playerRecord;

// Compares addresses only and never reads through object, so it can be asked about a pointer whose
// object may no longer belong to the list.
template <class L>
bool ListHolds(const L& list, const GameObj* object) {
    for (uint32_t i = 0; i < list.Count(); ++i)
        if (static_cast<const GameObj*>(list[i]) == object) return true;
    return false;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Serves the installed actions, which are free functions and cannot reach the inspector's own
// Modified. Without a map or a current sub-map it does nothing.
void MarkModified() {
    if (HaveGameMap())
        if (SubMap* s = TheGameMap().CurrentSubMap()) s->SetModified(true);
}

// The picture slot of a room (0 floor, 1 ceiling) or a wall (0 middle,
// 1 upper, 2 lower) that the inspector's texture mode names.
Texture** TextureSlot(GameObj* object, int32_t mode) {
    // The result points into the object itself, so it must be used before the object can go. A
    // mode the object has no part for gives null: mode 2 is the lower slot of a wall but nothing
    // on a room, and -1, the mode of an empty inspector, is nothing on either.
    if (auto* r = dynamic_cast<Room*>(object)) return mode == 0 ? &r->floorTexture : mode == 1 ? &r->ceilingTexture : nullptr;
    if (auto* w = dynamic_cast<StdWall*>(object))
        return mode == 0 ? &w->middle : mode == 1 ? &w->upper : mode == 2 ? &w->lower : nullptr;
    return nullptr;
}

// Null when no map is loaded, since pictures belong to the map; callers treat that like a picture
// that could not be found.
Texture* LoadPicture(const std::string& name) {
    return HaveGameMap() ? GetChosenTexture(TheGameMap().Pictures(), name) : nullptr;
}

// The picture of the name becomes the texture of the mode; a picture that
// is missing changes nothing. The Edit button already marked the sub-map
// modified.
void SetTexture(GameObj* object, int32_t mode, const std::string& name) {
    // The slot is checked before loading, so no picture is fetched for a part that does not exist.
    Texture** slot = TextureSlot(object, mode);
    if (!slot) return;
    if (Texture* t = LoadPicture(name)) *slot = t;
}

// Gives an empty name when the part does not exist, has no picture, no map is loaded or the
// picture has no name; the browser then simply starts without a current picture.
std::string CurrentTextureName(GameObj* object, int32_t mode) {
    Texture** slot = TextureSlot(object, mode);
    if (!slot || !*slot || !HaveGameMap()) return {};
    const TxName* n = TheGameMap().Pictures().GetName(*slot);
    return n ? n->str() : std::string();
}

// The texture menu (New, Browse, Poly) of the room and wall inspectors, on
// the texture mode passed as the value; and the thing inspector's sprite
// Browse. Scale has nothing to scale here: only the in-game edit panel makes
// scaled textures.
void InstallTextureActions() {
    using namespace InspectorActions;
    // The dialog writes into name by reference. It stays empty when nothing was converted, and an
    // empty name has no dot either, so OK without a conversion ends in the same prompt as a name
    // without an extension.
    Install(205, [](QWidget* parent, GameObj*& object, int32_t& mode) {
        std::string name;
        NewTextureDlg dlg(parent, name);
        if (dlg.Execute() != DialogId::Ok) return;
        if (name.find('.') == std::string::npos) {
            ShowPrompt("Unknown texture type!", "ERROR", PromptButtons::Ok, PromptIcon::Stop);
            return;
        }
        SetTexture(object, mode, name);
    });
    Install(213, [](QWidget* parent, GameObj*& object, int32_t& mode) {
        // Checked before the browser opens, so the user is not asked for a picture that has
        // nowhere to go.
        if (!TextureSlot(object, mode)) return;
        std::string name = CurrentTextureName(object, mode).substr(0, 255);
        // Rooms and walls pass different filters to the browser; anything that is not a Room
        // counts as a wall here, which holds because TextureSlot has already accepted the object.
        const uint32_t filter = dynamic_cast<Room*>(object) ? 0x1040 : 0x1080;
        if (BrowseTexture(parent, name, filter)) SetTexture(object, mode, name);
    });
    Install(215, [](QWidget* parent, GameObj*& object, int32_t& mode) {
        int colour = 0;
        GetColorDialog dlg(parent, &colour);
        // A plain colour is requested as a picture by its name: colour 5 becomes "Poly 5.ply" and
        // takes the same loading path as a picture file.
        if (dlg.Execute() == DialogId::Ok) SetTexture(object, mode, "Poly " + std::to_string(colour) + ".ply");
    });
    // A new sprite marks the sub-map modified like every other edit, so that
    // closing the map asks to save it.
    Install(16, [](QWidget* parent, GameObj*& object, int32_t&) {
        // Only decorations carry a sprite that can be chosen; for other things the button does
        // nothing.
        auto* d = dynamic_cast<Decoration*>(object);
        if (!d || !HaveGameMap()) return;
        std::string name;
        if (const TxName* n = d->sprite ? TheGameMap().Pictures().GetName(d->sprite) : nullptr) name = n->str();
        if (!BrowseTexture(parent, name, 0x1020)) return;
        // The cast covers two cases at once: a picture that did not load and one that is not a
        // sprite. Both leave the old sprite in place and the sub-map unmarked.
        if (auto* sprite = dynamic_cast<Sprite*>(LoadPicture(name))) {
            d->sprite = sprite;
            MarkModified();
        }
    });
}

// The buttons whose dialogs live in the flag, link, elevator, effect and
// texture dialogs.
void InstallOwnActions() {
    // Runs once per program, although each dialog constructor calls it. Without the guard, opening
    // another dialog would overwrite any action installed under these ids in the meantime.
    static bool done = false;
    if (done) return;
    done = true;
    using namespace InspectorActions;
    // Dereferences object without a check because RunAction returns early when the inspector has
    // none.
    Install(18, [](QWidget* parent, GameObj*& object, int32_t&) {
        EditObjectFlags(parent, *object);
        MarkModified();
    });
    Install(10508, [](QWidget* parent, GameObj*& object, int32_t&) {
        if (auto* w = dynamic_cast<Wall*>(object)) EditWallLink(parent, TheGameMap(), *w);
    });
    Install(10702, [](QWidget* parent, GameObj*& object, int32_t&) {
        if (auto* r = dynamic_cast<Room*>(object)) EditRoomLink(parent, TheGameMap(), *r);
    });
    Install(10709, [](QWidget* parent, GameObj*& object, int32_t&) {
        // The result is written back through the reference parameter; that is how RunAction learns
        // that the room was converted and that the inspector must move on to the new object.
        if (auto* r = dynamic_cast<Room*>(object)) object = CmElevator(parent, TheGameMap(), r);
    });
    Install(23050, [](QWidget* parent, GameObj*& object, int32_t&) {
        if (auto* r = dynamic_cast<Room*>(object)) RoomEffectsDlg(parent, r).Execute();
    });
    Install(23052, [](QWidget* parent, GameObj*& object, int32_t&) {
        if (auto* w = dynamic_cast<StdWall*>(object)) WallEffectsDlg(parent, w).Execute();
    });
    // The heading of a decoration (things), or of the start position (value).
    Install(19, [](QWidget* parent, GameObj*& object, int32_t&) {
        auto* d = dynamic_cast<Decoration*>(object);
        if (!d) return;
        // The dialog edits a copy, so the decoration's heading changes only on OK.
        int32_t heading = d->heading;
        if (AngleDlg(parent, heading).Execute() == DialogId::Ok) d->heading = heading;
        MarkModified();
    });
    // Works on the value alone, as the start position dialog has no inspected object and passes
    // null for it.
    Install(9304, [](QWidget* parent, GameObj*&, int32_t& heading) {
        int32_t h = heading;
        if (AngleDlg(parent, h).Execute() == DialogId::Ok) heading = h;
    });
    InstallTextureActions();
}

}  // namespace

// The actions are installed first because the menu items below, and the buttons of the derived
// constructors, take their enabled state from the table. Registering as a watcher is undone in the
// destructor.
ObjectEditDialog::ObjectEditDialog(QWidget* parent, int resourceId, const QString& caption)
    : KitDialog(parent, resourceId, caption), systemMenu_(new QMenu(this)), textureMenu_(new QMenu(this)) {
    InstallOwnActions();
    WatchObjects(this);
    const struct {
        const char* text;
        int id;
    } textures[] = {{"&New", 205}, {"&Browse", 213}, {"&Poly", 215}, {"&Scale", 216}};
    for (const auto& t : textures) {
        QAction* a = textureMenu_->addAction(t.text);
        a->setObjectName(ControlName(t.id));
        a->setEnabled(InspectorActions::Find(t.id) != nullptr);
        // The id is copied because the lambda outlives the local array that t refers to.
        const int id = t.id;
        connect(a, &QAction::triggered, this, [this, id] { RunAction(id); });
    }
}

// Ends the notices before the dialog is gone; otherwise a later deletion in the map would call
// into a destroyed watcher.
ObjectEditDialog::~ObjectEditDialog() { UnwatchObjects(this); }

// Null only drops the object and leaves the controls as they are, with the handlers ignoring input
// from then on. An object of the wrong kind is refused with a prompt and the current one stays.
void ObjectEditDialog::SetObject(GameObj* object) {
    if (!object) {
        object_ = nullptr;
        return;
    }
    if (!Accepts(object)) {
        ShowPrompt(RefusalText(), "", PromptButtons::Ok);
        return;
    }
    object_ = object;
    Refresh();
}

// Notices about other objects are ignored. A replacement of a kind this inspector does not accept
// leaves it empty instead of showing the wrong type, which the static casts on object_ rely on.
void ObjectEditDialog::ObjectGone(const GameObj* old, GameObj* replacement) {
    if (old != object_) return;
    object_ = replacement && Accepts(replacement) ? replacement : nullptr;
    Refresh();
}

// No object survives a reset of the map, so the pointer is dropped without being looked at.
void ObjectEditDialog::MapReset() {
    object_ = nullptr;
    Refresh();
}

// Activating an inspector switches the current map window to the matching edit tool; closeEvent
// switches back. Both are skipped while ModalInspector is set.
bool ObjectEditDialog::event(QEvent* e) {
    const bool done = KitDialog::event(e);
    if (e->type() == QEvent::WindowActivate && !ModalInspector) {
        if (MapWindow* w = MapWindow::Current()) w->SetTool(w->Tools().Tool(EditTool()));
        // The object may have gone from the sub-map shown now.
        if (object_ && HaveGameMap()) {
            const SubMap* s = TheGameMap().CurrentSubMap();
            // The kind of the object is not known here, so all three lists are searched. Switching
            // to another sub-map therefore empties the inspector the next time it is activated.
            if (!s || !(ListHolds(s->rooms, object_) || ListHolds(s->walls, object_) || ListHolds(s->things, object_))) {
                object_ = nullptr;
                Refresh();
            }
        }
    }
    return done;
}

void ObjectEditDialog::closeEvent(QCloseEvent* e) {
    KitDialog::closeEvent(e);
    if (!ModalInspector && !isModal())
        if (MapWindow* w = MapWindow::Current()) w->RestoreTool();
}

// The id serves twice, as the control's name and as the key of the action. The enabled state is
// fixed here, while the click looks the action up again.
QPushButton* ObjectEditDialog::ActionButton(const QString& text, int id) {
    QPushButton* b = AddButton(text, id);
    b->setEnabled(InspectorActions::Find(id) != nullptr);
    connect(b, &QPushButton::clicked, this, [this, id] { RunAction(id); });
    return b;
}

void ObjectEditDialog::RunAction(int id) {
    const InspectorAction* action = InspectorActions::Find(id);
    if (!action || !object_) return;
    // The action may change object_ behind this method, through ObjectGone, so the starting
    // pointer is kept to tell afterwards whether the inspector still shows the same object.
    GameObj* const before = object_;
    GameObj* object = object_;
    // The action gets a copy of the value. For the texture menu this is the mode, and whatever the
    // action writes to it is dropped.
    int32_t value = ActionValue();
    (*action)(this, object, value);
    // An action that assigned a different object moves the inspector to it, provided it is of the
    // accepted kind.
    if (object != object_ && Accepts(object)) object_ = object;
    // The same object keeps what the inspector shows of it (the texture
    // mode); a new one is shown from the start.
    if (object_ == before)
        Reshow();
    else
        Refresh();
}

// Unlike ActionButton this connects nothing and does not consult the table; the caller does both
// where needed.
QAction* ObjectEditDialog::AddSystemItem(const QString& text, int id) {
    QAction* a = systemMenu_->addAction(text);
    a->setObjectName(ControlName(id));
    return a;
}

void ObjectEditDialog::Modified() {
    if (HaveGameMap())
        if (SubMap* s = TheGameMap().CurrentSubMap()) s->SetModified(true);
}

QLineEdit* ObjectEditDialog::NumberEdit(int id) {
    auto* e = new QLineEdit(this);
    e->setObjectName(ControlName(id));
    // The validator still lets unfinished input such as a lone "-" stand while the user types, so
    // OnNumber parses and checks the range again before storing.
    e->setValidator(new QIntValidator(FieldMin, FieldMax, e));
    return e;
}

namespace {

// A menu button carrying the system-menu items.
QToolButton* SystemButton(QWidget* parent, QMenu* menu) {
    auto* b = new QToolButton(parent);
    b->setText("Menu");
    b->setObjectName("SystemMenu");
    // The button does not take over the menu, which belongs to the dialog, so items can still be
    // added to it after this call.
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

// Connects a number edit to a field of the inspected object: typed text
// that reads as a number in range is stored, other text changes nothing.
template <class Dlg, class Store>
void OnNumber(Dlg* dlg, QLineEdit* edit, Store store) {
    // textEdited fires for typing but not for setText, so filling a field in Refresh does not
    // write back to the object. Each keystroke counts: typing 128 stores 1, then 12, then 128.
    QObject::connect(edit, &QLineEdit::textEdited, dlg, [dlg, store](const QString& text) {
        // This check is what lets the store functions cast and dereference the object without
        // testing it themselves.
        if (!dlg->GetObject()) return;
        if (auto v = ParseField(text.left(15).toStdString(), FieldMin, FieldMax)) store(*v);
    });
}

}  // namespace

void TexturedEditDialog::Reshow() {
    // Refresh goes back to mode 0, so the mode is saved first. After an action on a wall's lower
    // part the saved 2 brings that part back; -1 means there was no part to return to.
    const int32_t mode = mode_;
    Refresh();
    if (mode >= 0) ShowTexture(mode);
}

// Refresh finds the fields by their ids, so it runs last, after all controls exist. Controls made
// with AddButton have ids of their own dialog only: 19 is the Edit button here, although an action
// with that id exists for things.
RoomEditDlg::RoomEditDlg(QWidget* parent, GameObj* object) : TexturedEditDialog(parent, Resource, "ROOM EDIT") {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QLineEdit* floor = NumberEdit(10705);
    QLineEdit* ceil = NumberEdit(10704);
    QLineEdit* light = NumberEdit(10701);
    form->addRow("Floor", floor);
    form->addRow("Ceil", ceil);
    form->addRow("Light", light);
    layout->addLayout(form);
    auto* name = new QLineEdit(this);
    name->setObjectName(ControlName(16));
    name->setReadOnly(true);
    auto* which = new QLabel(this);
    which->setObjectName(ControlName(22));
    layout->addWidget(which);
    layout->addWidget(name);
    auto* row = new QHBoxLayout;
    QPushButton* f = AddButton("Floor", 17);
    QPushButton* c = AddButton("Ceiling", 20);
    QPushButton* edit = AddButton("Edit", 19);
    row->addWidget(f);
    row->addWidget(c);
    row->addWidget(edit);
    layout->addLayout(row);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(ActionButton("Flags", 18));
    row2->addWidget(ActionButton("EditLink", 10702));
    row2->addWidget(ActionButton("Elevator", 10709));
    row2->addWidget(SystemButton(this, systemMenu_));
    layout->addLayout(row2);
    systemMenu_->addSeparator();
    QAction* effects = AddSystemItem("Effects", 23050);
    effects->setEnabled(InspectorActions::Find(23050) != nullptr);
    connect(effects, &QAction::triggered, this, [this] { RunAction(23050); });
    connect(f, &QPushButton::clicked, this, [this] { ShowTexture(0); });
    connect(c, &QPushButton::clicked, this, [this] { ShowTexture(1); });
    connect(edit, &QPushButton::clicked, this, [this] {
        if (!object_) return;
        Modified();
        // popup returns at once; the chosen item runs later through RunAction with the mode shown
        // at that moment.
        textureMenu_->popup(mapToGlobal(QPoint(0, 0)));
    });
    // Reads object_ at each call instead of capturing the room, so the fields keep working after
    // the inspector has moved to another object. The cast holds because only objects that pass
    // Accepts get into object_.
    auto room = [this] { return static_cast<Room*>(object_); };
    OnNumber(this, floor, [this, room](int32_t v) { Modified(); room()->floorHeight = v; });
    OnNumber(this, ceil, [this, room](int32_t v) { Modified(); room()->ceilingHeight = v; });
    OnNumber(this, light, [this, room](int32_t v) { Modified(); room()->light = v; });
    // A null or unsuitable object is passed over without the prompt that SetObject shows, and the
    // inspector starts empty.
    if (object && Accepts(object)) object_ = object;
    Refresh();
}

bool RoomEditDlg::Accepts(const GameObj* object) const { return dynamic_cast<const Room*>(object) != nullptr; }

// Storing the mode is what directs the texture actions: ActionValue hands it to them as the slot
// to read or change. Any mode other than 0 shows the ceiling.
void RoomEditDlg::ShowTexture(int32_t mode) {
    auto* room = static_cast<Room*>(object_);
    if (!room) return;
    mode_ = mode;
    Control<QLineEdit>(*this, 16)->setText(Text(PictureName(TheGameMap(), mode == 0 ? room->floorTexture : room->ceilingTexture)));
    Control<QLabel>(*this, 22)->setText(mode == 0 ? "FLoor" : "Ceil");
}

void RoomEditDlg::Refresh() {
    auto* room = static_cast<Room*>(object_);
    if (!room) {
        // With -1 no texture slot matches, so a leftover mode cannot direct an action at a part.
        mode_ = -1;
        for (int id : {10705, 10704, 16}) Control<QLineEdit>(*this, id)->setText("---");
        return;
    }
    // Elevators pass Accepts because they derive from Room; only the class name tells them apart
    // for the title.
    setWindowTitle(std::string(room->ClassName()) == "Room" ? "Room Edit" : "Elevator Edit");
    ShowTexture(0);
    Control<QLineEdit>(*this, 10705)->setText(QString::number(room->floorHeight));
    Control<QLineEdit>(*this, 10704)->setText(QString::number(room->ceilingHeight));
    Control<QLineEdit>(*this, 10701)->setText(QString::number(room->light));
}

// Follows the room inspector's order: controls first, then handlers, then the object and Refresh.
// The ids 17 and 20 matter later, as Refresh hides those two buttons by id.
WallEditDlg::WallEditDlg(QWidget* parent, GameObj* object) : TexturedEditDialog(parent, Resource, "Wall") {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QLineEdit* light = NumberEdit(10507);
    form->addRow("Light", light);
    layout->addLayout(form);
    auto* which = new QLabel(this);
    which->setObjectName(ControlName(22));
    auto* name = new QLineEdit(this);
    name->setObjectName(ControlName(16));
    name->setReadOnly(true);
    layout->addWidget(which);
    layout->addWidget(name);
    auto* row = new QHBoxLayout;
    QPushButton* m = AddButton("Middle", 19);
    QPushButton* u = AddButton("Upper", 17);
    QPushButton* l = AddButton("Lower", 20);
    QPushButton* edit = AddButton("Edit", 21);
    for (QPushButton* b : {m, u, l, edit}) row->addWidget(b);
    layout->addLayout(row);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(ActionButton("Flags", 18));
    row2->addWidget(ActionButton("EditLink", 10508));
    row2->addWidget(SystemButton(this, systemMenu_));
    layout->addLayout(row2);
    systemMenu_->addSeparator();
    auto wall = [this] { return static_cast<StdWall*>(object_); };
    // Connected directly and not through RunAction, because 23050 is the room effects in the
    // action table. In this dialog it only names the menu item.
    connect(AddSystemItem("Clear leftroom", 23050), &QAction::triggered, this, [this, wall] {
        if (!object_) return;
        Modified();
        wall()->front = nullptr;
        // Refresh is needed because a wall without rooms on both sides loses its Upper and Lower
        // buttons; it also returns the display to the middle part.
        Refresh();
    });
    connect(AddSystemItem("Clear rightroom", 23051), &QAction::triggered, this, [this, wall] {
        if (!object_) return;
        Modified();
        wall()->back = nullptr;
        Refresh();
    });
    systemMenu_->addSeparator();
    QAction* effects = AddSystemItem("Effects", 23052);
    effects->setEnabled(InspectorActions::Find(23052) != nullptr);
    connect(effects, &QAction::triggered, this, [this] { RunAction(23052); });
    connect(m, &QPushButton::clicked, this, [this] { ShowTexture(0); });
    connect(u, &QPushButton::clicked, this, [this] { ShowTexture(1); });
    connect(l, &QPushButton::clicked, this, [this] { ShowTexture(2); });
    connect(edit, &QPushButton::clicked, this, [this] {
        if (!object_) return;
        Modified();
        textureMenu_->popup(mapToGlobal(QPoint(0, 0)));
    });
    OnNumber(this, light, [this, wall](int32_t v) { Modified(); wall()->light = v; });
    if (object && Accepts(object)) object_ = object;
    Refresh();
}

// Asks for StdWall and not just Wall, since the three textures, the light and the room pointers
// are reached through a StdWall cast.
bool WallEditDlg::Accepts(const GameObj* object) const { return dynamic_cast<const StdWall*>(object) != nullptr; }

void WallEditDlg::ShowTexture(int32_t mode) {
    auto* wall = static_cast<StdWall*>(object_);
    if (!wall) return;
    mode_ = mode;
    const Texture* t = mode == 0 ? wall->middle : mode == 1 ? wall->upper : wall->lower;
    Control<QLineEdit>(*this, 16)->setText(Text(PictureName(TheGameMap(), t)));
    Control<QLabel>(*this, 22)->setText(mode == 0 ? "Middle" : mode == 1 ? "Upper" : "Lower");
}

void WallEditDlg::Refresh() {
    auto* wall = static_cast<StdWall*>(object_);
    if (!wall) {
        mode_ = -1;
        Control<QLineEdit>(*this, 16)->setText("---");
        return;
    }
    ShowTexture(0);
    // Upper and lower parts are offered only where the wall separates two rooms. ShowTexture(0)
    // has already selected the middle, so the mode never stays on a part whose button is being
    // hidden.
    const bool both = wall->front && wall->back;
    Control<QPushButton>(*this, 17)->setVisible(both);
    Control<QPushButton>(*this, 20)->setVisible(both);
    Control<QLineEdit>(*this, 10507)->setText(QString::number(wall->light));
}

// The three lists belong together: which attributes and amounts can be chosen follows from the
// thing, so a change of type or attribute refills them through FillLists.
ThingEditDlg::ThingEditDlg(QWidget* parent, GameObj* object) : ObjectEditDialog(parent, Resource, "EDIT THING") {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto combo = [this](int id) {
        auto* c = new QComboBox(this);
        c->setObjectName(ControlName(id));
        return c;
    };
    QComboBox* type = combo(11001);
    QComboBox* attr = combo(11009);
    QComboBox* amount = combo(20);
    form->addRow("Type", type);
    form->addRow("Attr", attr);
    form->addRow("", amount);
    form->addRow("", combo(21));
    form->addRow("", combo(22));
    QLineEdit* y = NumberEdit(11005);
    QLineEdit* light = NumberEdit(11006);
    y->setMaxLength(8);
    light->setMaxLength(8);
    form->addRow("Y", y);
    form->addRow("Light", light);
    auto* sprite = new QLineEdit(this);
    sprite->setObjectName(ControlName(15));
    sprite->setReadOnly(true);
    form->addRow("Sprite", sprite);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addWidget(ActionButton("Browse", 16));
    QPushButton* neu = AddButton("New", 17);
    neu->setEnabled(false);  // choosing a new sprite is not offered here
    row->addWidget(neu);
    row->addWidget(ActionButton("Flags", 18));
    row->addWidget(ActionButton("Angle", 19));
    layout->addLayout(row);
    // Looked up at each use, because choosing another type can put a different thing behind
    // object_.
    auto thing = [this] { return static_cast<Thing*>(object_); };
    connect(type, &QComboBox::activated, this, [this](int s) { TypeChosen(s); });
    connect(attr, &QComboBox::activated, this, [this, thing](int i) {
        if (!object_ || thingRefreshing) return;
        Modified();
        thing()->attr = static_cast<uint8_t>(i);
        // The amounts on offer can depend on the attribute just stored, so the lists are rebuilt
        // after the assignment and not before.
        FillLists();
    });
    connect(amount, &QComboBox::activated, this, [this](int i) {
        if (!object_ || thingRefreshing) return;
        Modified();
        // The level exists only on decorations; the cast leaves other things untouched.
        if (auto* d = dynamic_cast<Decoration*>(object_)) d->level = static_cast<uint8_t>(i);
    });
    connect(Control<QComboBox>(*this, 21), &QComboBox::activated, this, [this](int i) {
        if (!object_ || thingRefreshing) return;
        if (auto* d = dynamic_cast<Decoration*>(object_)) d->option2 = static_cast<uint8_t>(i);
    });
    OnNumber(this, y, [this, thing](int32_t v) {
        if (thingRefreshing) return;
        Modified();
        // The height is kept with 16 fraction bits: typing 3 stores 196608 and -1 stores -65536.
        // The shift is done unsigned because shifting a negative signed value left was undefined
        // before C++20.
        thing()->y = static_cast<int32_t>(static_cast<uint32_t>(v) << 16);
    });
    OnNumber(this, light, [this, thing](int32_t v) {
        if (thingRefreshing) return;
        Modified();
        thing()->light = v;
    });
    if (object && Accepts(object)) object_ = object;
    Refresh();
}

bool ThingEditDlg::Accepts(const GameObj* object) const { return dynamic_cast<const Thing*>(object) != nullptr; }

// Needs an object, which its callers check. The old flag is saved and restored because Refresh
// calls this with the flag already set and must still have it set afterwards.
void ThingEditDlg::FillLists() {
    const bool was = thingRefreshing;
    thingRefreshing = true;
    // The view is computed from the thing's present state, so names and selected rows always come
    // from the same moment.
    const ThingView v = ViewThing(*static_cast<Thing*>(object_));
    auto fill = [this](int id, const std::vector<std::string>& names, int32_t sel) {
        QComboBox* c = Control<QComboBox>(*this, id);
        c->clear();
        for (const auto& n : names) c->addItem(Text(n));
        c->setCurrentIndex(sel);
    };
    fill(11001, ThingTypeNames, v.type);
    fill(11009, v.attrs, v.attr);
    fill(20, v.amounts, v.amount);
    Control<QLineEdit>(*this, 15)->setText(Text(v.sprite));
    thingRefreshing = was;
}

// Holds thingRefreshing for the whole fill, so handlers that test it store nothing while the
// controls change.
void ThingEditDlg::Refresh() {
    thingRefreshing = true;
    auto* thing = static_cast<Thing*>(object_);
    if (!thing) {
        Control<QLineEdit>(*this, 15)->setText("---");
        for (int id : {11001, 11009, 20}) Control<QComboBox>(*this, id)->clear();
        Control<QLineEdit>(*this, 11005)->clear();
        Control<QLineEdit>(*this, 11006)->clear();
    } else {
        // Reverses the shift made on typing: 196608 shows as 3. A fraction is not shown, so 98304,
        // one and a half, reads 1.
        Control<QLineEdit>(*this, 11005)->setText(QString::number(thing->y >> 16));
        Control<QLineEdit>(*this, 11006)->setText(QString::number(thing->light));
        FillLists();
    }
    thingRefreshing = false;
}

void ThingEditDlg::TypeChosen(int s) {
    if (!object_ || thingRefreshing) return;
    // The replaced thing reaches this inspector through ObjectGone.
    ChangeThingType(TheGameMap(), static_cast<Thing*>(object_), s);
    // object_ is read again because the call above may have swapped it for the replacement, or
    // cleared it.
    if (object_) FillLists();
    if (MapWindow* w = MapWindow::Current()) w->Repaint();
}

// Keeps a reference to the caller's array, which must outlive the dialog. The actions are
// installed here too, as this dialog does not derive from ObjectEditDialog and may be the first
// one opened.
PlayerPosDlg::PlayerPosDlg(QWidget* parent, int32_t (&record)[4])
    : KitDialog(parent, Resource, "Set Player Position"), record_(record) {
    InstallOwnActions();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const char* labels[] = {"X:", "Y:", "Z:"};
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(this);
        // Gives the ids 9301 to 9303 in the order x, y, z, which TransferOut relies on when it
        // reads them in a loop.
        e->setObjectName(ControlName(9301 + i));
        e->setMaxLength(255);
        form->addRow(labels[i], e);
    }
    layout->addLayout(form);
    auto* ship = new QCheckBox("Start in ship", this);
    ship->setObjectName(ControlName(9305));
    layout->addWidget(ship);
    QPushButton* angle = AddButton("Angle", 9304);
    angle->setEnabled(InspectorActions::Find(9304) != nullptr);
    connect(angle, &QPushButton::clicked, this, [this] {
        // The heading lands in record_[3] as soon as the angle dialog is accepted, while the
        // coordinates wait for TransferOut.
        if (const InspectorAction* a = InspectorActions::Find(9304)) {
            GameObj* none = nullptr;
            (*a)(this, none, record_[3]);
        }
    });
    layout->addWidget(angle);
    AddButtons(layout, true, true, false);
}

// The coordinates come from the record and the ship box from the last accepted dialog.
void PlayerPosDlg::SetupWindow() {
    playerRecord.x = QString::number(record_[0]);
    playerRecord.y = QString::number(record_[1]);
    playerRecord.z = QString::number(record_[2]);
    Control<QLineEdit>(*this, 9301)->setText(playerRecord.x);
    Control<QLineEdit>(*this, 9302)->setText(playerRecord.y);
    Control<QLineEdit>(*this, 9303)->setText(playerRecord.z);
    Control<QCheckBox>(*this, 9305)->setChecked(playerRecord.ship);
}

// Uses the same 31-character cut and range as TransferOut, so text that passes here also parses
// there. The first bad field keeps the dialog open.
bool PlayerPosDlg::CanClose() {
    for (int id : {9301, 9302, 9303})
        if (!ParseField(Control<QLineEdit>(*this, id)->text().left(31).toStdString(), FieldMin, FieldMax)) {
            ShowPrompt("The position is outside the map (-32768 to 32767).", "Set Player Position", PromptButtons::Ok,
                       PromptIcon::Stop);
            return false;
        }
    return true;
}

void PlayerPosDlg::TransferOut() {
    int32_t v[3];
    // The fallback of 0 covers only text that does not parse, which CanClose turns away.
    for (int i = 0; i < 3; ++i)
        v[i] = ParseField(Control<QLineEdit>(*this, 9301 + i)->text().left(31).toStdString(), FieldMin, FieldMax).value_or(0);
    playerRecord.x = Control<QLineEdit>(*this, 9301)->text();
    playerRecord.y = Control<QLineEdit>(*this, 9302)->text();
    playerRecord.z = Control<QLineEdit>(*this, 9303)->text();
    playerRecord.ship = Control<QCheckBox>(*this, 9305)->isChecked();
    record_[0] = v[0];
    record_[1] = v[1];
    record_[2] = v[2];
    GameMap& map = TheGameMap();
    Player& start = map.StartPlayer();
    // Places the start player in the sub-map shown now, with the heading already held in the
    // record. The camera is updated afterwards so that it works from the new position.
    start.SetPosition(v[0], v[1], v[2], record_[3], 0, map.CurrentIndex());
    start.UpdateCamera();
}
