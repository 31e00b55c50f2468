// The options dialog: the read-me, the directory and the program group.
#pragma once

#include <QDialog>

struct InstallData;
class InstallWindow;
class QLineEdit;
class QPlainTextEdit;

class InstallOptions : public QDialog {
    Q_OBJECT
public:
    // The data is the window's; the dialog writes the user's choices into it.
    InstallOptions(InstallWindow* parent, InstallData* data);

    // Fills the read-me and the two edits.
    void SetupWindow();
    void CmInstall();
    void CmCancel();
    void CmHelp();

    QLineEdit* DirectoryEdit() { return directory_; }
    QLineEdit* GroupEdit() { return group_; }
    QPlainTextEdit* ReadMe() { return readMe_; }

protected:
    // Escape and the close box mean Cancel.
    void reject() override { CmCancel(); }

private:
    InstallWindow* window_;
    InstallData* data_;
    QPlainTextEdit* readMe_;
    QLineEdit* directory_;
    QLineEdit* group_;
};
