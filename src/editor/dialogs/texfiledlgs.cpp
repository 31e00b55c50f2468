/*
 * Runs the picture file dialogs and turns the user's choice into a checked name. The Browse
 * functions create a dialog, run it and read the chosen name only once it was accepted;
 * GetChosenTexture() then turns such a name into a picture. One filter, built from the selector,
 * serves both the list shown and the check made in accept(), so the two agree.
 */
#include "editor/dialogs/texfiledlgs.h"

#include <QDir>
#include <QFileInfo>

#include "editcore/texfiles.h"
#include "editor/dialogs/dialogkit.h"
#include "engine/pictures/txfile.h"
#include "platform/paths.h"
#include "platform/prompt.h"

namespace {
// With ownCaption the box is titled "ERROR" and has a stop icon; without it, the fixed-type
// dialog's refusals show a plain box with no title.
void Refuse(const std::string& message, bool ownCaption) {
    ShowPrompt(message, ownCaption ? "ERROR" : "", PromptButtons::Ok, ownCaption ? PromptIcon::Stop : PromptIcon::None);
}
}  // namespace

TextureFileDialog::TextureFileDialog(QWidget* parent, Mode mode, uint32_t selector, const std::string& currentName)
    : QFileDialog(parent), mode_(mode), filter_(BuildTextureFilter(selector)) {
    // The toolkit's own dialog, so that the name check and the preview can
    // hook into it.
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilter(ToolkitFilter(filter_));
    setWindowTitle(mode == Save ? "Save As" : "Open");
    if (mode == Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }
    std::string dir, file, ext;
    // The fixed-type path is split here by hand: "art/wall.pcx" gives "art", "wall.pcx" and "pcx".
    // A name without a slash has no folder, and one without a dot gets "bmp" as its suffix.
    if (mode == FixedTypeOpen) {
        const std::string path = Paths::Slashes(currentName);
        const size_t slash = path.rfind('/');
        dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
        file = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = file.rfind('.');
        ext = dot == std::string::npos ? "bmp" : file.substr(dot + 1);
    } else {
        const SplitName s = SplitPath(currentName);
        dir = s.dir;
        file = s.file;
        ext = s.ext;
    }
    // A current name may be a pattern such as "*.*". Wildcards are kept out of the default suffix
    // and, below, out of the name field.
    if (!ext.empty() && ext.find_first_of("*?") == std::string::npos) setDefaultSuffix(QString::fromStdString(ext));
    // An empty folder part becomes ".", which Paths::Resolve() maps like any other folder. The
    // result is made absolute from the current directory.
    const QString start = QDir::current().absoluteFilePath(QString::fromStdString(Paths::Resolve(dir.empty() ? "." : dir)));
    setDirectory(start);
    if (!file.empty() && file.find_first_of("*?") == std::string::npos) selectFile(QString::fromStdString(file));
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& p) { CurrentChanged(p); });
}

void TextureFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const QString path = files.front();
    // A folder typed into the name field opens it, as in any file dialog.
    if (QFileInfo(path).isDir()) return QFileDialog::accept();
    const TextureNameCheck r = mode_ == FixedTypeOpen ? CheckTextureType(path.toStdString(), filter_)
                                                      : CheckTextureName(path.toStdString(), filter_);
    if (!r.ok) {
        Refuse(r.message, mode_ != FixedTypeOpen);
        return;  // stays open for another choice
    }
    // Set before the base class accepts, which may still keep the dialog open, for instance when
    // an overwrite is declined. The name therefore counts only after exec() returns Accepted.
    chosen_ = r.name;
    QFileDialog::accept();
}

// Runs the same check as accept(), so merely moving onto an unsuitable file already brings up the
// refusal. Without a preview function nothing is checked until OK.
void TextureFileDialog::CurrentChanged(const QString& path) {
    if (!preview_ || mode_ != Open) return;
    // Only files: moving onto a folder shows nothing.
    if (!QFileInfo(path).isFile()) return;
    const TextureNameCheck r = CheckTextureName(path.toStdString(), filter_);
    if (!r.ok) {
        Refuse(r.message, true);
        return;
    }
    preview_(r.name);
}

// The name is both input and output: it picks the starting folder and file, and is overwritten
// only after OK.
bool BrowseTexture(QWidget* parent, std::string& name, uint32_t selector, TexturePreview preview) {
    TextureFileDialog dlg(parent, TextureFileDialog::Open, selector, name);
    dlg.SetPreview(std::move(preview));
    if (dlg.exec() != QDialog::Accepted) return false;
    name = dlg.ChosenName();
    return true;
}

bool BrowseTextureSave(QWidget* parent, std::string& name, uint32_t selector) {
    TextureFileDialog dlg(parent, TextureFileDialog::Save, selector, name);
    if (dlg.exec() != QDialog::Accepted) {
        name.clear();
        return false;
    }
    name = dlg.ChosenName();
    return true;
}

Texture* GetChosenTexture(TextureFile& pictures, const std::string& name) {
    // An empty name, as BrowseTextureSave() leaves on Cancel, means no choice and gives no error
    // box.
    if (name.empty()) return nullptr;
    try {
        return pictures.Get(name);
    } catch (const std::exception& e) {
        ShowPrompt("Can't load " + name + "\n\n" + e.what(), "ERROR", PromptButtons::Ok, PromptIcon::Stop);
        return nullptr;
    }
}
