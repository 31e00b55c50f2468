// The room, wall and thing inspectors and the start position dialog.
//
// An inspector shows one object of the current sub-map and writes every
// change straight into it. It hears of the object being deleted or replaced
// before the object goes, and then forgets it (or shows the replacement).
// The buttons whose dialogs live elsewhere (textures, flags, links, the
// elevator, effects, the heading) go through InspectorActions and stay
// disabled while nothing is installed for them (Scale: the inspectors have
// no scaled texture to give it).
#pragma once

#include <QPointer>
#include <functional>
#include <map>

#include "editcore/basetool.h"
#include "editcore/objwatch.h"
#include "editor/dialogs/dialogkit.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

// What an inspector's button or menu item does when another part of the
// editor installs it: object is the inspector's object, which it may
// replace (the elevator conversion); value is a field the action edits (the
// heading of the start position) or reads (the texture mode of the room and
// wall inspectors, for the texture menu).
using InspectorAction = std::function<void(QWidget* parent, GameObj*& object, int32_t& value)>;
namespace InspectorActions {
// Texture menu (205, 213, 215, 216) and Browse (16) for sprites, Flags (18),
// EditLink (10702, 10508), Elevator (10709), Effects (23050 / 23052),
// Angle (19, 9304).
void Install(int id, InspectorAction action);
const InspectorAction* Find(int id);
}  // namespace InspectorActions

class ObjectEditDialog : public KitDialog, public ObjectInspector, public ObjectWatcher {
public:
    ObjectEditDialog(QWidget* parent, int resourceId, const QString& caption);
    ~ObjectEditDialog() override;

    void SetObject(GameObj* object) override;
    GameObj* GetObject() const override { return object_; }

    void ObjectGone(const GameObj* old, GameObj* replacement) override;
    void MapReset() override;

    // The system menu's items, on a menu button.
    QMenu* SystemMenu() const { return systemMenu_; }

protected:
    virtual bool Accepts(const GameObj* object) const = 0;
    virtual const char* RefusalText() const = 0;
    virtual ToolSet::Index EditTool() const = 0;
    // Shows the object (or the state without one).
    virtual void Refresh() = 0;

    void SetupWindow() override { Refresh(); }
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // What the actions get as their value.
    virtual int32_t ActionValue() const { return 0; }
    // Shows the same object again after an action.
    virtual void Reshow() { Refresh(); }

    // A button that runs the installed action on the object (disabled when
    // none is installed), refreshing afterwards.
    QPushButton* ActionButton(const QString& text, int id);
    void RunAction(int id);
    QAction* AddSystemItem(const QString& text, int id);
    void Modified();
    // A number field limited to what a map file stores.
    QLineEdit* NumberEdit(int id);

    GameObj* object_ = nullptr;
    QMenu* systemMenu_;
    QMenu* textureMenu_;
};

// The room and wall inspectors: a texture mode picks the part whose picture
// the texture buttons show and the texture actions change.
class TexturedEditDialog : public ObjectEditDialog {
public:
    using ObjectEditDialog::ObjectEditDialog;
    int32_t TextureMode() const { return mode_; }

protected:
    int32_t ActionValue() const override { return mode_; }
    // Shows the object again, on the part it showed.
    void Reshow() override;
    virtual void ShowTexture(int32_t mode) = 0;

    int32_t mode_ = -1;
};

class RoomEditDlg : public TexturedEditDialog {
public:
    static constexpr int Resource = 10700;
    explicit RoomEditDlg(QWidget* parent, GameObj* object = nullptr);

protected:
    bool Accepts(const GameObj* object) const override;
    const char* RefusalText() const override { return "RoomEditDialog - No a valid Room"; }
    ToolSet::Index EditTool() const override { return ToolSet::RoomEdit; }
    void Refresh() override;
    void ShowTexture(int32_t mode) override;
};

class WallEditDlg : public TexturedEditDialog {
public:
    static constexpr int Resource = 10500;
    explicit WallEditDlg(QWidget* parent, GameObj* object = nullptr);

protected:
    bool Accepts(const GameObj* object) const override;
    const char* RefusalText() const override { return "WallEditDialog - No a valid Wall"; }
    ToolSet::Index EditTool() const override { return ToolSet::WallEdit; }
    void Refresh() override;
    void ShowTexture(int32_t mode) override;
};

class ThingEditDlg : public ObjectEditDialog {
public:
    static constexpr int Resource = 11000;
    explicit ThingEditDlg(QWidget* parent, GameObj* object = nullptr);

protected:
    bool Accepts(const GameObj* object) const override;
    const char* RefusalText() const override { return "ThingEditDialog - Not a valid Thing"; }
    ToolSet::Index EditTool() const override { return ToolSet::ThingEdit; }
    void Refresh() override;

private:
    void FillLists();
    void TypeChosen(int s);
};

// {x, y, z, heading} of the start player; OK places the start player there.
class PlayerPosDlg : public KitDialog {
public:
    static constexpr int Resource = 9300;
    PlayerPosDlg(QWidget* parent, int32_t (&record)[4]);

protected:
    void SetupWindow() override;
    bool CanClose() override;
    void TransferOut() override;

private:
    int32_t (&record_)[4];
};
