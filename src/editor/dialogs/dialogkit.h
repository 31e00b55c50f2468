// What every dialog of the editor is built from.
//
// - Controls are found by their id: a control's object name is its number
//   (Control<QLineEdit>(dlg, 10)).
// - A dialog keeps its values in a transfer record that lives as long as the
//   program (a static of its module), copied into the controls when the
//   dialog opens and back only when it ends with OK, so values survive
//   between openings and Cancel leaves them as they were.
// - OK (id 1) asks CanClose, then stores; Cancel (id 2) and Escape store
//   nothing; Help (id 9) and F1 open the dialog's help context (its
//   resource id).
// - File dialogs go through one chooser that tests replace.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QDialogButtonBox;
class QPushButton;

namespace DialogId {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Help = 9;
}  // namespace DialogId

inline QString ControlName(int id) { return QString::number(id); }

template <typename T>
T* Control(const QObject& dialog, int id) {
    return dialog.findChild<T*>(ControlName(id));
}

class KitDialog : public QDialog {
public:
    // resourceId: the dialog's number, also its help context.
    KitDialog(QWidget* parent, int resourceId, const QString& caption);

    int ResourceId() const { return resourceId_; }

    // Runs the dialog modally: SetupWindow, then the event loop. Returns
    // DialogId::Ok or DialogId::Cancel.
    int Execute();

protected:
    // Fills the controls (from the transfer record); runs before showing.
    virtual void SetupWindow() {}
    // OK asks this first; false keeps the dialog open.
    virtual bool CanClose() { return true; }
    // Stores the controls' values (into the transfer record and the model).
    virtual void TransferOut() {}

    // OK / Cancel / Help buttons with their ids, added to layout.
    QDialogButtonBox* AddButtons(QBoxLayout* layout, bool ok, bool cancel, bool help);
    // A push button with its id.
    QPushButton* AddButton(const QString& text, int id);

    void keyPressEvent(QKeyEvent* event) override;

public:
    // OK: CanClose, then TransferOut, then the dialog ends with OK.
    void accept() override;

private:
    int resourceId_;
};

// File dialogs.
struct FileRequest {
    bool save = false;
    std::string caption;
    // In the editor's form: "Map Files (*.MAP)|*.map|All Files (*.*)|*.*|".
    std::string filter;
    std::string directory;  // where it starts (relative to the current directory)
    std::string fileName;   // preset name
    std::string defaultExtension;
    bool overwritePrompt = false;
};
// The chosen path (absolute), or none when the dialog was cancelled.
using FileChooser = std::function<std::optional<std::string>(QWidget* parent, const FileRequest&)>;
void SetFileChooser(FileChooser chooser);  // none: the toolkit's file dialog
std::optional<std::string> ChooseFile(QWidget* parent, const FileRequest& request);

// "Map Files (*.MAP)|*.map|..." as a toolkit filter ("Map Files (*.map *.MAP);;...").
QString ToolkitFilter(const std::string& filter);
