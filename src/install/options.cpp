/*
 * Lets the user read the introduction and choose the directory and the program group. The
 * constructor only builds the widgets; SetupWindow must follow to fill them from the InstallData
 * shared with the window. Install passes both texts to ApplyOptions, which either gives a reason
 * to show, leaving the dialog open, or lets the window start the installation.
 */
#include "install/options.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "install/core/installdata.h"
#include "install/window.h"

namespace {

// Settings hold text as bytes in the local encoding while Qt uses Unicode; Text and Bytes convert
// between the two in opposite directions.
QString Text(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }
std::string Bytes(const QString& s) { return s.toLocal8Bit().toStdString(); }

// The layout belongs to the box and the edit is its child, so Qt deletes both along with the box.
QLineEdit* EditIn(QGroupBox* box, const char* id) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(id);
    auto* l = new QVBoxLayout(box);
    l->addWidget(edit);
    return edit;
}

}  // namespace

InstallOptions::InstallOptions(InstallWindow* parent, InstallData* data)
    : QDialog(parent), window_(parent), data_(data) {
    setWindowTitle("Install Options");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Read this first:", this));
    readMe_ = new QPlainTextEdit(this);
    readMe_->setObjectName("105");
    readMe_->setReadOnly(true);
    readMe_->setMinimumSize(560, 160);
    layout->addWidget(readMe_);

    auto* dirBox = new QGroupBox("&Directory to install program in", this);
    directory_ = EditIn(dirBox, "104");
    layout->addWidget(dirBox);
    auto* groupBox = new QGroupBox("&Program group name", this);
    group_ = EditIn(groupBox, "103");
    layout->addWidget(groupBox);

    auto* buttons = new QHBoxLayout;
    auto* install = new QPushButton("&Install", this);
    auto* cancel = new QPushButton("&Cancel", this);
    auto* help = new QPushButton("&Help", this);
    install->setObjectName("1");
    cancel->setObjectName("2");
    help->setObjectName("998");
    // Enter presses Install.
    install->setDefault(true);
    for (QPushButton* b : {install, cancel, help}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(install, &QPushButton::clicked, this, &InstallOptions::CmInstall);
    connect(cancel, &QPushButton::clicked, this, &InstallOptions::CmCancel);
    connect(help, &QPushButton::clicked, this, &InstallOptions::CmHelp);
}

void InstallOptions::SetupWindow() {
    // The read-me is shown as plain text, line ends as they are in the file.
    readMe_->setPlainText(Text(ReadMeText(data_->source)));
    directory_->setText(Text(data_->directory));
    group_->setText(Text(data_->group));
}

// An empty result from ApplyOptions means the choices were accepted. EvInstallStart hides this
// dialog and schedules its deletion, so nothing may use the dialog after that call.
void InstallOptions::CmInstall() {
    const std::string why = ApplyOptions(*data_, Bytes(directory_->text()), Bytes(group_->text()));
    if (!why.empty()) {
        QMessageBox::warning(this, "Install Options", Text(why));
        return;
    }
    window_->EvInstallStart();
}

// If the user declines the abort, the dialog simply stays open with its texts unchanged.
void InstallOptions::CmCancel() { window_->EvInstallAbort(); }

void InstallOptions::CmHelp() { window_->EvInstallHelp(); }
