// install: copies the product from the distribution disks in the current
// directory into the directory the user chooses.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "foundation/except.h"
#include "install/window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Install");
    auto* client = new InstallWindow(".");
    SDIDecFrame frame(client);
    try {
        client->SetupWindow();
    } catch (const xmsg& e) {
        QMessageBox::critical(nullptr, "Install", QString::fromLocal8Bit(e.why().c_str()));
        return 1;
    }
    // Full screen even without a window manager to honour the request.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->geometry());
    frame.showFullScreen();
    return app.exec();
}
