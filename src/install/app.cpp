/*
 * Builds the installer's window and runs the Qt event loop. OwlMain reads the arguments, calls
 * InitMainWindow and then Run; an xmsg raised during setup is shown in a message box and ends with
 * 1 without entering the loop.
 */
#include "install/app.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstring>

#include "foundation/except.h"
#include "install/window.h"

InstallApp::InstallApp(std::string sourceFolder) : source_(std::move(sourceFolder)) {}

InstallApp::~InstallApp() = default;

void InstallApp::InitMainWindow(Show show) {
    client_ = new InstallWindow(source_);
    frame_ = std::make_unique<SDIDecFrame>(client_);
    client_->SetupWindow();
    // Full screen even without a window manager to honour the request.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame_->setGeometry(screen->geometry());
    switch (show) {
    // The frame is fully built and sized but stays unshown.
    case Show::Hidden: break;
    case Show::Minimized: frame_->showMinimized(); break;
    case Show::Normal: frame_->showFullScreen(); break;
    }
}

int InstallApp::Run() { return QApplication::exec(); }

int OwlMain(int argc, char** argv) {
    InstallApp::Show show = InstallApp::Show::Normal;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--minimized") == 0) show = InstallApp::Show::Minimized;
    InstallApp app;
    try {
        app.InitMainWindow(show);
    } catch (const xmsg& e) {
        QMessageBox box(QMessageBox::Critical, InstallApp::Name, QString::fromLocal8Bit(e.why().c_str()),
                        QMessageBox::Ok);
        // Keeps Qt from detecting rich text and treating characters of the error text as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    return app.Run();
}
