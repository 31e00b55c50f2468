// The one QApplication of a GUI test program, made on first use and kept for
// the program's life (Qt allows one per process).
#pragma once

#include <QApplication>

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// For LeakSanitizer builds: once Qt has laid out text, fontconfig keeps its
// configuration for the life of the process, which no test can free.
extern "C" __attribute__((used)) inline const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
