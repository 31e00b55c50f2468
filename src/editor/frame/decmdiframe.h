// The main frame: menu 100 from the command table, the control bar, the
// status bar and the MDI client in the middle.
#pragma once

#include <QHash>
#include <QMainWindow>

#include "editor/frame/commands.h"

class EditClient;
class ModeIndicators;
class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;

class DecMDIFrame : public QMainWindow, public CommandTarget {
public:
    DecMDIFrame(const QString& title, EditClient* client, CommandRouter& router);
    // The client's windows close after the frame's own parts are gone, so
    // the frame stops listening to it first.
    ~DecMDIFrame() override;

    EditClient* Client() const { return client_; }
    QAction* Action(int id) const { return actions_.value(id, nullptr); }
    QMenu* Popup(const QString& path) const { return menus_.value(path, nullptr); }
    // The control bar's fields the map window writes.
    QLineEdit* XField() const { return x_; }
    QLineEdit* YField() const { return y_; }
    QLineEdit* SubMapField() const { return subMap_; }
    QActionGroup* ToolGroup() const { return tools_; }
    ModeIndicators* Indicators() const { return indicators_; }

    // Runs every enabler and sets the actions (menu items and buttons).
    void UpdateCommandStates();

    bool HandlesCommand(int id) const override { return id == Cmd::Exit; }
    void RunCommand(int id) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(const CommandInfo& c);
    QMenu* MenuFor(const QString& path);
    void BuildControlBar();
    void BuildStatusBar();
    void MenuOpened();

    EditClient* client_;
    CommandRouter& router_;
    QHash<int, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* subMap_ = nullptr;
    QActionGroup* tools_ = nullptr;
    ModeIndicators* indicators_ = nullptr;
};
