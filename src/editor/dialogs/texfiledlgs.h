// The file dialogs for pictures. Every picture is named relative to the
// textures directory: the open and save dialogs refuse a file outside it or
// of a type the filter does not list (the dialog stays open for another
// choice), and hand back the relative name. The fixed-type dialog checks the
// type only (the converter's sources may lie anywhere).
#pragma once

#include <QFileDialog>
#include <cstdint>
#include <functional>
#include <string>

class Texture;
class TextureFile;

// Called with the relative name of each picture file the user moves to.
using TexturePreview = std::function<void(const std::string& name)>;

class TextureFileDialog : public QFileDialog {
public:
    enum Mode { Open, Save, FixedTypeOpen };
    // selector: the filter word (see BuildTextureFilter). The dialog starts in
    // the folder of the current name and shows its file.
    TextureFileDialog(QWidget* parent, Mode mode, uint32_t selector, const std::string& currentName);

    // A preview for each file the selection moves to (open mode only).
    void SetPreview(TexturePreview preview) { preview_ = std::move(preview); }

    // After OK: the relative name (open and save), or the path (fixed type).
    const std::string& ChosenName() const { return chosen_; }

    void accept() override;

private:
    void CurrentChanged(const QString& path);

    Mode mode_;
    std::string filter_;
    std::string chosen_;
    TexturePreview preview_;
};

// Chooses an existing picture. OK writes the relative name into name and
// returns true; Cancel leaves it and returns false. With a preview the
// pictures moved through are shown at once.
bool BrowseTexture(QWidget* parent, std::string& name, uint32_t selector, TexturePreview preview = {});
// Names a picture to be written. OK writes the relative name and returns
// true; Cancel empties name and returns false.
bool BrowseTextureSave(QWidget* parent, std::string& name, uint32_t selector);

// The picture of a chosen name from the list (TextureFile::Get: loaded and
// listed when the list lacks it). A file that does not read as a picture is
// reported in an "ERROR" box and gives none, so a bad file never takes the
// place of the texture the object has.
Texture* GetChosenTexture(TextureFile& pictures, const std::string& name);
