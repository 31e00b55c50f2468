// WRovik, the 3D Game Editor.
#include <QApplication>

#include "editor/app/editapp.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(EditApp::Name);
    return OwlMain(argc, argv);
}
