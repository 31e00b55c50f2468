/*
 * Paints the backdrop and leads the user from the options to the progress dialog and the end of
 * the program. SetupWindow loads the logo and settings and makes the options dialog, which the
 * first painting brings up. EvInstallStart replaces it with the progress dialog, and the abort,
 * done and fail reports end the event loop with an exit status. Both dialogs work on the one
 * InstallData owned by the window.
 */
#include "install/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/except.h"
#include "install/options.h"
#include "install/progressdialog.h"
#include "platform/paths.h"

namespace {

// Help pages are plain text here; a help file larger than this is cut.
constexpr qint64 MaxHelpSize = 64 * 1024;

// Shown when install.hlp cannot be opened.
const char* BuiltInHelp =
    "Install copies the program from its disks into the directory you choose,\n"
    "writes the program's settings file there and adds a menu group with an\n"
    "entry that starts the program.\n\n"
    "Directory to install program in: where the program and its files go.\n"
    "Folders that do not exist are made. A leading ~ stands for your home.\n\n"
    "Program group name: the name of the menu group.\n\n"
    "Install asks before it replaces a file that is there already.";

QString Text(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }

// Dialogs sit in the middle of the backdrop.
void ShowCentred(QWidget* dialog) {
    // The size must be settled first, since the centring below uses the dialog's own rectangle.
    dialog->adjustSize();
    const QWidget* top = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (top) dialog->move(top->geometry().center() - dialog->rect().center());
    dialog->show();
}

}  // namespace

// Only stores the folder; everything that can fail waits for SetupWindow.
InstallWindow::InstallWindow(std::string sourceFolder, QWidget* parent)
    : QWidget(parent), source_(std::move(sourceFolder)) {}

InstallWindow::~InstallWindow() = default;

// Null before SetupWindow, and again once EvInstallStart has let the dialog go.
InstallOptions* InstallWindow::Options() { return options_; }
InstallProgressDialog* InstallWindow::Progress() { return progress_; }

// A missing logo is accepted and leaves a plain blue backdrop, but one that is there and cannot be
// loaded raises xmsg. The settings must exist before the options dialog, which keeps a pointer to
// them.
void InstallWindow::SetupWindow() {
    const std::string logo = Paths::Resolve(Paths::Join(source_, "install.lgo"));
    if (QFile::exists(Text(logo))) {
        // The format is named outright because the extension .lgo does not tell it.
        if (!logo_.load(Text(logo), "BMP")) throw xmsg("GDI file read failure\n" + logo);
        window()->setWindowIcon(QIcon(QPixmap::fromImage(logo_)));
    }
    const uint32_t size = CheckInstallIni(source_);
    settings_ = std::make_unique<InstallData>(source_);
    settings_->iniSize = size;
    window()->setWindowTitle(Text("Install " + settings_->title));
    options_ = new InstallOptions(this, settings_.get());
    options_->SetupWindow();
}

void InstallWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!logo_.isNull())
        p.drawImage(rect(), logo_, logo_.rect());
    else
        p.fillRect(rect(), QColor(0, 0, 255));
    // The options dialog first appears after the first painting of the
    // backdrop; it is shown once the painting is over.
    if (options_ && !progress_ && !options_->isVisible())
        QTimer::singleShot(0, this, [this] {
            // The conditions are tested again because several paintings may each queue a call
            // before the first one runs, and the installation may have started in between.
            if (options_ && !progress_ && !options_->isVisible()) ShowCentred(options_);
        });
}

// The call comes from the options dialog's own click handler, so that dialog is deleted later and
// not at once. Clearing options_ now keeps paintEvent from showing it again. The steps start last,
// when the progress dialog is already visible.
int InstallWindow::EvInstallStart() {
    if (options_) {
        options_->hide();
        options_->deleteLater();
        options_ = nullptr;
    }
    progress_ = new InstallProgressDialog(this, settings_.get());
    ShowCentred(progress_);
    progress_->raise();
    progress_->activateWindow();
    progress_->SetupWindow();
    return 1;
}

// exit only asks the event loop to end, so the caller runs on after this returns. The result 1
// tells it to leave its timer stopped and do no more work.
int InstallWindow::EvInstallAbort() {
    QMessageBox::StandardButton b = QMessageBox::question(this, "Cancel", "Abort Installation ?",
                                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (b != QMessageBox::Yes) return 0;
    QCoreApplication::exit(0);
    return 1;
}

// There is at most one help window: a second request raises the open one. Closing deletes the
// dialog, which sets the QPointer help_ to null, so the next request builds a new one.
int InstallWindow::EvInstallHelp() {
    if (help_) {
        help_->raise();
        help_->activateWindow();
        return 1;
    }
    QString text = BuiltInHelp;
    QFile file(Text(Paths::Resolve(Paths::Join(source_, "install.hlp"))));
    if (file.open(QIODevice::ReadOnly)) text = QString::fromLocal8Bit(file.read(MaxHelpSize));
    auto* d = new QDialog(this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle("Install Help");
    auto* page = new QPlainTextEdit(text, d);
    page->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, d);
    // The Close button has the reject role, so the button box reports it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::close);
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(page);
    layout->addWidget(buttons);
    d->resize(480, 320);
    // The help is not modal, so the options stay usable beside it.
    d->show();
    help_ = d;
    return 1;
}

// The program ends only after the user has dismissed the message.
int InstallWindow::EvInstallDone() {
    if (progress_) progress_->hide();
    QMessageBox::information(this, "Ready", "Installation Done.");
    QCoreApplication::exit(0);
    return 1;
}

int InstallWindow::EvInstallFail() {
    // The progress dialog has shown the failure; the program ends with an
    // error status.
    QCoreApplication::exit(1);
    return 1;
}

// The frame becomes the client's parent and so deletes it. The zero margins let the backdrop reach
// the edges of the frame.
SDIDecFrame::SDIDecFrame(InstallWindow* client) : client_(client) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle("Install");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    client_->setParent(this);
    layout->addWidget(client_);
}

void SDIDecFrame::closeEvent(QCloseEvent* event) {
    // Closing ends the installer at any moment; the help goes with it.
    event->accept();
    QCoreApplication::exit(0);
}
