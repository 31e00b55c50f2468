/*
 * Gives the editor's dialogs a common life cycle and puts one replaceable entry point in front of
 * file selection. Execute fills the controls through SetupWindow and then blocks in the event
 * loop; the OK button leads to accept, which may refuse or store the values, while reject goes
 * round both steps. The button helpers name each control by its number so that Control can find it
 * later. ChooseFile hands its request to the installed chooser or, without one, to the toolkit's
 * dialog.
 */
#include "editor/dialogs/dialogkit.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>

#include "editor/app/help.h"

KitDialog::KitDialog(QWidget* parent, int resourceId, const QString& caption)
    : QDialog(parent), resourceId_(resourceId) {
    setObjectName(ControlName(resourceId));
    setWindowTitle(caption);
    setModal(true);
}

int KitDialog::Execute() {
    SetupWindow();
    return exec() == QDialog::Accepted ? DialogId::Ok : DialogId::Cancel;
}

QDialogButtonBox* KitDialog::AddButtons(QBoxLayout* layout, bool ok, bool cancel, bool help) {
    auto* box = new QDialogButtonBox(this);
    if (ok) box->addButton(QDialogButtonBox::Ok)->setObjectName(ControlName(DialogId::Ok));
    if (cancel) box->addButton(QDialogButtonBox::Cancel)->setObjectName(ControlName(DialogId::Cancel));
    if (help) {
        QPushButton* h = box->addButton(QDialogButtonBox::Help);
        h->setObjectName(ControlName(DialogId::Help));
        // The Help role raises neither accepted nor rejected, so this button needs its own
        // connection, and the dialog stays open.
        connect(h, &QPushButton::clicked, this, [this] { Help::Show(resourceId_); });
    }
    connect(box, &QDialogButtonBox::accepted, this, &KitDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &KitDialog::reject);
    layout->addWidget(box);
    return box;
}

QPushButton* KitDialog::AddButton(const QString& text, int id) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(ControlName(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one by accident.
    b->setAutoDefault(false);
    return b;
}

void KitDialog::accept() {
    if (!CanClose()) return;
    // Must come before the base call: Execute's caller reads the stored values as soon as the loop
    // has ended.
    TransferOut();
    QDialog::accept();
}

void KitDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Help::Show(resourceId_);
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {
FileChooser g_chooser;

std::optional<std::string> ToolkitChooser(QWidget* parent, const FileRequest& r) {
    QFileDialog dlg(parent, QString::fromStdString(r.caption));
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setNameFilter(ToolkitFilter(r.filter));
    if (!r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.defaultExtension.empty()) dlg.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
    // With the current directory /work, "maps\old" becomes /work/maps/old; an absolute directory
    // passes through unchanged.
    const QString dir = r.directory.empty() ? QDir::currentPath()
                                            : QDir::current().absoluteFilePath(
                                                  QString::fromStdString(r.directory).replace('\\', '/'));
    dlg.setDirectory(dir);
    if (!r.fileName.empty()) dlg.selectFile(QString::fromStdString(r.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().front().toStdString();
}
}  // namespace

void SetFileChooser(FileChooser chooser) { g_chooser = std::move(chooser); }

std::optional<std::string> ChooseFile(QWidget* parent, const FileRequest& request) {
    return g_chooser ? g_chooser(parent, request) : ToolkitChooser(parent, request);
}

// The parts are read in pairs, label then pattern, and a last label without a pattern is dropped.
// "All Files (*.*)|*.*|" gives "All Files (*)".
QString ToolkitFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const QString pattern = parts[i + 1];
        QStringList globs;
        for (const QString& g : pattern.split(';', Qt::SkipEmptyParts)) {
            if (g == "*.*") {
                globs << "*";
                continue;
            }
            // Files on Linux keep their case: take both spellings.
            globs << g.toLower();
            if (g.toUpper() != g.toLower()) globs << g.toUpper();
        }
        const int open = label.indexOf('(');
        // The toolkit reads its patterns from the parentheses, so the label's own pair is cut off
        // first.
        if (open > 0) label = label.left(open).trimmed();
        out << QString("%1 (%2)").arg(label, globs.join(' '));
    }
    return out.join(";;");
}
