/*
 * Turns the command table into the main window: each entry becomes one QAction, shared by menus,
 * control bar and shortcuts, so one state update reaches them all. A triggered action sends its id
 * to the router. The actions' states are read back from the router after that, on a timer, when a
 * child window is activated and when a menu opens. The actions must exist before the control bar
 * is built, because the bar looks them up by id. The client decides whether the window may close.
 */
#include "editor/frame/decmdiframe.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "editor/frame/editclient.h"
#include "editor/frame/modeindicators.h"

namespace {
// The control bar's button faces, drawn in place of bitmaps.
QIcon Face(const QString& glyph) {
    QPixmap p(20, 20);
    p.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter g(&p);
    g.setPen(Qt::black);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(13);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, glyph);
    return QIcon(p);
}

QWidget* Spacer(int width) {
    auto* w = new QWidget;
    w->setFixedWidth(width);
    return w;
}

// A read-only field that cannot take the keyboard focus from the window being edited. It is one
// digit wider than asked, plus 8 pixels: Field(5, ...) has room for six zeros.
QLineEdit* Field(int chars, const QString& blanks) {
    auto* e = new QLineEdit(blanks);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFrame(true);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance('0') * (chars + 1) + 8);
    return e;
}
}  // namespace

DecMDIFrame::DecMDIFrame(const QString& title, EditClient* client, CommandRouter& router)
    : client_(client), router_(router) {
    setWindowTitle(title);
    setCentralWidget(client);
    for (const CommandInfo& c : CommandTable()) {
        QAction* a = MakeAction(c);
        if (*c.popup) MenuFor(c.popup)->addAction(a);
    }
    BuildControlBar();
    BuildStatusBar();
    // The enablers run whenever the program is idle for a moment, so the
    // control bar's buttons follow the state as the menu items do.
    auto* idle = new QTimer(this);
    idle->setInterval(200);
    connect(idle, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    idle->start();
    connect(client, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandStates(); });
    UpdateCommandStates();
}

// The client is a child widget, so the base class destroys it after actions_ is gone. An
// activation signal sent then would run UpdateCommandStates on dead members.
DecMDIFrame::~DecMDIFrame() { disconnect(client_, nullptr, this, nullptr); }

QAction* DecMDIFrame::MakeAction(const CommandInfo& c) {
    QString text = QString::fromUtf8(c.text);
    const int tab = text.indexOf('\t');
    // The part after the tab is cut off because Qt shows the shortcut itself: "Open\tCtrl+O"
    // becomes "Open".
    if (tab >= 0) text = text.left(tab);
    auto* a = new QAction(text, this);
    a->setData(c.id);
    a->setStatusTip(QString::fromUtf8(c.hint));
    a->setCheckable(c.checkable);
    a->setEnabled(!c.startsGrey);
    QList<QKeySequence> keys;
    for (const QString& k : QString::fromUtf8(c.keys).split(';', Qt::SkipEmptyParts)) keys << QKeySequence(k);
    if (!keys.isEmpty()) {
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // Accelerators without a menu item still need an owner window.
        addAction(a);
    }
    const int id = c.id;
    // A checkable action has already flipped its mark when this runs, so the states are read back
    // to show what the command really did.
    connect(a, &QAction::triggered, this, [this, id] {
        router_.Run(id);
        UpdateCommandStates();
    });
    actions_.insert(c.id, a);
    return a;
}

// Finds or builds the menu of a path, parents first: "A/B" gets menu "A", then adds "B" to it.
// Each menu is kept under its full path, so entries with the same path share one menu.
QMenu* DecMDIFrame::MenuFor(const QString& path) {
    if (QMenu* m = menus_.value(path)) return m;
    const int slash = path.lastIndexOf('/');
    QMenu* m = nullptr;
    if (slash < 0) {
        m = menuBar()->addMenu(path);
    } else {
        m = MenuFor(path.left(slash))->addMenu(path.mid(slash + 1));
    }
    connect(m, &QMenu::aboutToShow, this, [this] { MenuOpened(); });
    m->installEventFilter(this);
    menus_.insert(path, m);
    return m;
}

void DecMDIFrame::BuildControlBar() {
    QToolBar* bar = addToolBar("Control bar");
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    bar->addWidget(Spacer(6));
    bar->addWidget(new QLabel("x:"));
    x_ = Field(5, "    ");
    bar->addWidget(x_);
    bar->addWidget(Spacer(6));
    bar->addWidget(new QLabel("y:"));
    y_ = Field(5, "    ");
    bar->addWidget(y_);
    bar->addWidget(Spacer(12));
    tools_ = new QActionGroup(this);
    tools_->setExclusive(true);
    const struct {
        int id;
        const char* face;
    } buttons[] = {{Cmd::ZoomIn, "+"},   {Cmd::ZoomOut, "-"},   {Cmd::WallTool, "W"},
                   {Cmd::RoomTool, "R"}, {Cmd::ThingTool, "T"}, {Cmd::SelectTool, "S"}};
    // These ids must be in the command table: value() gives null for an unknown id, and the action
    // is used without a test.
    for (const auto& b : buttons) {
        QAction* a = actions_.value(b.id);
        a->setIcon(Face(b.face));
        a->setCheckable(true);
        tools_->addAction(a);
        bar->addAction(a);
    }
    // setChecked does not emit triggered, so the tool is shown as pressed without its command
    // being run.
    actions_.value(Cmd::WallTool)->setChecked(true);
    bar->addWidget(Spacer(3));
    QAction* view = actions_.value(Cmd::ViewMode);
    view->setIcon(Face("V"));
    bar->addAction(view);
    bar->addWidget(Spacer(6));
    QAction* help = actions_.value(Cmd::HelpContents);
    help->setIcon(Face("?"));
    bar->addAction(help);
    bar->addWidget(Spacer(30));
    bar->addWidget(new QLabel("SubMap"));
    subMap_ = Field(3, "   ");
    bar->addWidget(subMap_);
}

void DecMDIFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    QFont font = bar->font();
    font.setPointSize(10);
    bar->setFont(font);
    bar->setSizeGripEnabled(true);
    indicators_ = new ModeIndicators(bar);
}

void DecMDIFrame::UpdateCommandStates() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        const CommandState s = router_.State(it.key());
        QAction* a = it.value();
        if (a->isEnabled() != s.enabled) a->setEnabled(s.enabled);
        // The tool group keeps its own pressed button.
        if (a->isCheckable() && a->actionGroup() != tools_ && a->isChecked() != s.checked) a->setChecked(s.checked);
    }
}

void DecMDIFrame::MenuOpened() {
    UpdateCommandStates();
    // The start-up logo stays until the user first opens a menu.
    client_->DeleteLogo();
}

bool DecMDIFrame::eventFilter(QObject* watched, QEvent* event) {
    // F1 in an open menu chooses the highlighted item while F1 is down, so
    // that its help shows instead of the command.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
        if (auto* menu = qobject_cast<QMenu*>(watched))
            if (QAction* a = menu->activeAction(); a && !a->menu()) {
                menu->close();
                // A submenu's parent widget is the menu it hangs from, so this walk closes the
                // whole open chain before the command is sent.
                for (QWidget* w = menu->parentWidget(); w; w = w->parentWidget())
                    if (auto* m = qobject_cast<QMenu*>(w)) m->close();
                router_.Run(a->data().toInt());
                return true;
            }
    return QMainWindow::eventFilter(watched, event);
}

void DecMDIFrame::RunCommand(int id) {
    // Exit takes the same way as the window's close button: close() leads to closeEvent, where a
    // Cancel in the save question keeps the program open.
    if (id == Cmd::Exit) close();
}

void DecMDIFrame::closeEvent(QCloseEvent* e) {
    if (client_->CanClose())
        e->accept();
    else
        e->ignore();
}
