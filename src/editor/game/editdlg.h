// The in-game edit panel and its two small helpers.
//
// EditDlg is a tool window over the game window in game mode 2: each pick
// in the game view sets its target, and its bars, buttons and menus change
// the target live through the panel model (editcore/editpanel.h). SliderDlg
// adjusts one value and reports every movement; MsgDlg shows a message
// without buttons.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

#include "editcore/editpanel.h"
#include "editor/dialogs/dialogkit.h"

class GameMap;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolButton;

// Value slider (23150, "Adjust Value"): bar 23153, static 23151, OK, Cancel.
class SliderDlg : public KitDialog {
    Q_OBJECT
public:
    explicit SliderDlg(QWidget* parent);
    void SetRange(int min, int max);
    void SetValue(int v);
    void SetText(const QString& text);
    int GetValue() const { return value_; }

signals:
    // Every movement of the bar, as it happens.
    void valueChanged(int value);

protected:
    void SetupWindow() override { Update(); }

private:
    void Update();
    QScrollBar* bar_;
    QLabel* label_;
    int min_ = 0, max_ = 100, value_ = 0;
    QString text_;
    bool updating_ = false;
};

// A message without buttons (23160): static 23151.
class MsgDlg : public QDialog {
public:
    MsgDlg(QWidget* parent, const QString& text, const QString& caption);
};

// The modal dialogs the panel opens, the editor's own unless a test replaces
// them; one left unset makes its item do nothing. They run with picks
// refused.
struct EditPanelDialogs {
    // The room inspector for a room; returns the room afterwards (it may have
    // been replaced, by an elevator for instance), none when it is gone.
    std::function<Room*(QWidget* parent, Room* room)> editRoom;
    std::function<void(QWidget* parent, StdWall* wall)> wallEffects;
    std::function<void(QWidget* parent, Room* room)> roomEffects;
    // A new picture's name, none when cancelled.
    std::function<std::optional<std::string>(QWidget* parent)> newTexture;
    std::function<std::optional<std::string>(QWidget* parent, const std::string& current, int filter)> browseTexture;
    std::function<std::optional<int>(QWidget* parent)> chooseColour;
    std::function<void(QWidget* parent, Texture* scaled)> scaleTexture;
};
EditPanelDialogs& PanelDialogs();

class EditDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int ResourceId = 25000;
    EditDlg(QWidget* parent, GameMap& map);
    ~EditDlg() override;

    // A pick from the game window, edit flag 8 or 0x10.
    void SetTarget(const DrawObj& pick, int editFlag);
    EditPanelModel& Model() { return model_; }
    // A system menu item, by id.
    void SysCommand(int id);
    QMenu* SystemMenu() const { return sysMenu_; }

    // Makes the game window open the panel on picks in game mode 2.
    static void Install(GameMap& map);

public slots:
    // A slider movement: the target room's light.
    void EvSliderValue(int value);
    // The picture dialog's live preview: a name relative to the textures directory.
    void EvTextureSelected(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Report(EditPanelModel::Outcome outcome);
    void SetupControls();
    void RefreshLabels();
    void RefreshMenu();
    void Changed();
    void ApplyName(const std::string& name);
    void RoomLight();
    void EditRoom(Room* room);
    void PictureCommand(int id);

    EditPanelModel model_;
    QScrollBar* barX_;
    QScrollBar* barY_;
    QScrollBar* barLight_;
    QLabel* labelX_;
    QLabel* labelY_;
    QLabel* labelLight_;
    QLineEdit* name_;
    QPushButton* b10_;
    QPushButton* b11_;
    QPushButton* b9_;
    QPushButton* b12_;
    QPushButton* b16_;
    QToolButton* menuButton_;
    QMenu* sysMenu_;
    QMenu* popup_;
    bool settingUp_ = false;
};
