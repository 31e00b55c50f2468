/*
 * Shows the installation steps in a Qt dialog and gives them their timer. Timer ticks and the
 * Cancel button go into steps_, which calls back through the ProgressView functions to update the
 * label and gauge or to ask the user. Nothing runs until SetupWindow starts the timer.
 */
#include "install/progressdialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "install/window.h"

namespace {
QString Text(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }
}  // namespace

// steps_ receives this dialog as its view before the label and gauge exist. That works because the
// InstallProgress constructor only stores its arguments and calls nothing on the view.
InstallProgressDialog::InstallProgressDialog(InstallWindow* parent, InstallData* settings)
    : QDialog(parent), steps_(*parent, *this, *settings) {
    setWindowTitle("Install Progress");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel("Text", this);
    status_->setObjectName("105");
    status_->setMinimumSize(380, 40);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("503");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setFormat("%p%");
    layout->addWidget(gauge_);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    cancel->setDefault(true);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, [this] { steps_.CmCancel(); });
    connect(&timer_, &QTimer::timeout, this, [this] { steps_.EvTimer(); });
}

// The repaint is immediate because a step sets the text and then works on in the same tick;
// otherwise the name of a file would appear only after it was copied.
void InstallProgressDialog::SetStatus(const std::string& text) {
    status_->setText(Text(text));
    status_->repaint();
}

void InstallProgressDialog::SetGauge(int percent) {
    gauge_->setValue(percent);
    gauge_->repaint();
}

// Closing the box or pressing Escape counts as Cancel and gives false.
bool InstallProgressDialog::AskDisk(const std::string& text) {
    return QMessageBox::information(this, "Install", Text(text), QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Ok) == QMessageBox::Ok;
}

// No is the default button, so a hasty Enter keeps the existing file.
Overwrite InstallProgressDialog::AskOverwrite(const std::string& path) {
    switch (QMessageBox::question(this, "Install", Text("This file is there already:\n" + path + "\n\nReplace it?"),
                                  QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::No)) {
    case QMessageBox::Yes: return Overwrite::Yes;
    case QMessageBox::YesToAll: return Overwrite::YesToAll;
    case QMessageBox::No: return Overwrite::No;
    default: return Overwrite::Cancel;
    }
}

// The box blocks until it is dismissed, so the parent learns of the failure only after the user
// has seen it.
void InstallProgressDialog::ShowFailure(const std::string& text) {
    QMessageBox::warning(this, QString(), Text(text));
}
