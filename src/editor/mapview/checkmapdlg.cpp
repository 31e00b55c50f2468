/*
 * Shows the findings held in MapCheckErrors and turns a chosen row into a selection on the map.
 * Install sets the hook that opens a dialog; Refill writes one row per finding in list order, and
 * ObjectChosen uses the row number as an index into the same list, so the two orders must agree.
 */
#include "editor/mapview/checkmapdlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "editcore/checkerrors.h"
#include "editcore/mapcheck.h"
#include "editcore/selection.h"
#include "editor/app/help.h"
#include "editor/mapview/mapwindow.h"
#include "engine/objects/thing.h"
#include "engine/objects/wall.h"

CheckMapDlg::CheckMapDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Check Map");
    setModal(false);
    // The hook in Install keeps no pointer to the dialog, so closing it has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    objects_ = new QListWidget(this);
    errors_ = new QListWidget(this);
    auto* ok = new QPushButton("OK", this);
    auto* help = new QPushButton("Help", this);
    auto* del = new QPushButton("Del", this);
    auto* view = new QPushButton("View", this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(objects_, 0, 0, 4, 1);
    grid->addWidget(errors_, 0, 1, 4, 1);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(help, 1, 2);
    grid->addWidget(del, 2, 2);
    grid->addWidget(view, 3, 2);
    ok->setDefault(true);
    // Del, View and Help have no action of their own.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(objects_, &QListWidget::currentRowChanged, this, [this](int row) { ObjectChosen(row); });
    resize(480, 260);
}

void CheckMapDlg::Refill() {
    // Clearing the list changes its current row; unblocked, that signal would reach ObjectChosen
    // and wipe the map's selection.
    const QSignalBlocker block(objects_);
    objects_->clear();
    errors_->clear();
    for (const ObjError* e : MapCheckErrors) objects_->addItem(QString::fromStdString(DescribeObject(e->object)));
}

void CheckMapDlg::ObjectChosen(int row) {
    Selection.Clear();
    errors_->clear();
    // The list may be older than the findings: a row past them chooses nothing.
    if (row >= 0 && uint32_t(row) < MapCheckErrors.Count()) {
        const ObjError* e = MapCheckErrors[uint32_t(row)];
        for (const MapError* f : e->errors)
            errors_->addItem(QString(MapErrorText(f->code)) + " " +
                             QString::fromStdString(DescribeObject(f->other)));
        // Objects that are neither walls nor things still list their findings but select nothing.
        if (dynamic_cast<Wall*>(e->object))
            Selection.AddUnique(e->object, 3, 0);
        else if (dynamic_cast<Thing*>(e->object))
            Selection.AddUnique(e->object, 0, 0);
    }
    if (MapWindow* w = MapWindow::Current()) w->Repaint();
}

bool CheckMapDlg::event(QEvent* e) {
    const bool done = QDialog::event(e);
    // Coming back to the dialog rebuilds the rows and empties the findings list, so a row has to
    // be chosen again.
    if (e->type() == QEvent::WindowActivate) Refill();
    return done;
}

void CheckMapDlg::keyPressEvent(QKeyEvent* e) {
    QDialog::keyPressEvent(e);
    if (e->key() == Qt::Key_F1) Help::Show(4);
}

void CheckMapDlg::Install() {
    CheckMapDialogHook = [] {
        auto* dlg = new CheckMapDlg(MapWindow::Current());
        dlg->setWindowFlag(Qt::Tool, false);
        // Filled before it is shown, so the rows do not depend on an activation event arriving.
        dlg->Refill();
        dlg->show();
    };
}
