// install: copies the product from the distribution disks in the current
// directory into the directory the user chooses.
#include <QApplication>

#include "install/app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(InstallApp::Name);
    return OwlMain(argc, argv);
}
