// The installer's full-screen frame and its client window, which paints the
// backdrop and takes the dialogs' reports (one member function per user
// message, called directly).
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "install/core/installdata.h"
#include "install/core/progress.h"

class InstallOptions;
class InstallProgressDialog;
class QDialog;

// Message numbers of the dialogs' reports, kept for what they name.
enum InstallMessage {
    WM_INSTALL_START = 0x63D,
    WM_INSTALL_ABORT = 0x63E,
    WM_INSTALL_HELP = 0x63F,
    WM_INSTALL_DONE = 0x640,
    WM_INSTALL_FAIL = 0x641,
};

class InstallWindow : public QWidget, public InstallParent {
    Q_OBJECT
public:
    // sourceFolder holds install.ini, the optional install.lgo, install.txt
    // and install.hlp, and the disk folders.
    explicit InstallWindow(std::string sourceFolder, QWidget* parent = nullptr);
    ~InstallWindow() override;

    // Loads the logo, checks install.ini and reads it, sets the frame's
    // caption and makes the hidden options dialog. Raises xmsg when
    // install.ini is missing, empty or unreadable, or the logo unreadable.
    void SetupWindow();

    int EvInstallStart();
    int EvInstallAbort() override;
    int EvInstallHelp();
    int EvInstallDone() override;
    int EvInstallFail() override;

    InstallData* Settings() { return settings_.get(); }
    InstallOptions* Options();
    InstallProgressDialog* Progress();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string source_;
    std::unique_ptr<InstallData> settings_;
    QImage logo_;
    QPointer<InstallOptions> options_;
    QPointer<InstallProgressDialog> progress_;
    QPointer<QDialog> help_;
};

// The frame without caption or border that fills the screen.
class SDIDecFrame : public QWidget {
    Q_OBJECT
public:
    explicit SDIDecFrame(InstallWindow* client);
    InstallWindow* Client() { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    InstallWindow* client_;
};
