// The start-up logo: a window without caption showing the logo BMP named in
// the ini (FILES BMPLOGO, "WRovik.bmp" by default) at the top left of its
// 480 x 320 area, shown at (100, 100) while the editor starts and on Help,
// Intro. It takes no input.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

class LogoWnd : public QWidget {
public:
    explicit LogoWnd(QWidget* parent = nullptr);

    // Reads the logo named in the ini file. An unreadable file is reported
    // (once) and the window shows nothing; start-up goes on.
    void SetupWindow();
    bool HasLogo() const { return !logo_.isNull(); }
    // The name the logo was looked for under.
    const std::string& LogoName() const { return name_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage logo_;
    std::string name_;
};
