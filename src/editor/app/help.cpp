/*
 * Maps a context number to a page file and shows it in a single reusable browser window.
 * SetDirectory has to come before Show, since PagePath builds on the stored folder.
 */
#include "editor/app/help.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>

namespace Help {

namespace {
std::string g_dir;
// Becomes null by itself when the window is deleted on closing, so the next Show makes a new one.
QPointer<QTextBrowser> g_window;
std::function<void(int)> g_observer;
}  // namespace

// Made absolute at once, so a later change of the current directory does not move the help folder.
void SetDirectory(const std::string& dir) { g_dir = std::filesystem::absolute(dir).lexically_normal().string(); }
const std::string& Directory() { return g_dir; }

std::string PagePath(int context) {
    std::string name;
    if (context == ContentsContext)
        name = "index.html";
    else if (context == UsingHelpContext)
        name = "usinghelp.html";
    else
        name = std::to_string(context) + ".html";
    return (std::filesystem::path(g_dir) / name).string();
}

bool Show(int context) {
    // Told before the page is looked up, so it also hears of contexts without a page.
    if (g_observer) g_observer(context);
    const QString path = QString::fromStdString(PagePath(context));
    const bool found = QFile::exists(path);
    if (!g_window) {
        g_window = new QTextBrowser;
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setWindowTitle("3D Game Editor Help");
        g_window->setOpenLinks(true);
        // Links inside the pages stay inside the help folder; nothing is
        // handed to another program.
        g_window->setOpenExternalLinks(false);
        g_window->resize(560, 480);
    }
    if (found) {
        g_window->setSource(QUrl::fromLocalFile(path));
    } else {
        g_window->setPlainText(QString("There is no help page for topic %1.").arg(context));
    }
    g_window->show();
    // Brings a window that was already open to the front.
    g_window->raise();
    return found;
}

void Quit() {
    if (g_window) g_window->close();
}

void SetObserver(std::function<void(int)> observer) { g_observer = std::move(observer); }

}  // namespace Help
