/*
 * Loads the start-up logo from the file the ini names and paints it under a thin frame; when
 * loading fails it leaves an empty picture, so that painting draws just the frame.
 */
#include "editor/frame/logownd.h"

#include <QPainter>

#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/prompt.h"

LogoWnd::LogoWnd(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet("LogoWnd { border: 1px solid black; }");
    move(100, 100);
    setFixedSize(480, 320);
}

void LogoWnd::SetupWindow() {
    char buffer[256] = {};
    Profile::GetString("WRovik.ini", "FILES", "BMPLOGO", "WRovik.bmp", buffer, sizeof buffer);
    name_ = buffer;
    QImage image;
    if (!name_.empty() && image.load(QString::fromStdString(Paths::Resolve(name_)), "BMP")) {
        logo_ = std::move(image);
        return;
    }
    logo_ = QImage();
    ShowPrompt("Can't read the logo picture " + name_, "3D Game Editor", PromptButtons::Ok, PromptIcon::Warning);
}

void LogoWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!logo_.isNull()) p.drawImage(QPoint(0, 0), logo_);
    p.setPen(Qt::black);
    // drawRect covers one pixel more than the rectangle's size, so 479 x 319 puts the right and
    // bottom edges on column 479 and row 319, inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
