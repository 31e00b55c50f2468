// The picture converter's dialog ("New Texture ") and the frame list of
// sequence pictures ("Animated Textures").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/dialogs/dialogkit.h"
#include "engine/pictures/texture.h"

class EditClient;
class QListWidget;
class TxNameFile;

class NewTextureDlg : public KitDialog {
public:
    static constexpr int Resource = 100;
    // result receives the name (relative to the textures directory) of the
    // last picture written; it stays empty when nothing was written.
    NewTextureDlg(QWidget* parent, std::string& result);

    // Convert: every matching source into the destination.
    void ConvertBitmaps();
    void CmBrowseFrom();
    void CmBrowseTo();
    void CmSameDir();

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    void ReadFields();
    void Busy(bool on);

    std::string& result_;
    bool busy_ = false;
};

class CreateAnimTexDlg : public KitDialog {
public:
    static constexpr int Resource = 22;
    // kind: TxKind::ImageSeq, SpriteSeq or Sprite3D; names: the frame names
    // derived from the first frame's; OK writes the list into frames.
    CreateAnimTexDlg(QWidget* parent, TextureKind kind, const std::vector<std::string>& names, TxNameFile& frames);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    void Browse();

    TextureKind kind_;
    std::vector<std::string> names_;
    TxNameFile& frames_;
};

// Asks "Num frames" under the sequence kind's title, lets the user edit the
// frame names and returns the new sequence picture (none when cancelled).
std::unique_ptr<Texture> MakeSequence(QWidget* parent, TextureKind kind, const std::string& firstFrame);

// Plugs Convert Bitmap into the client and installs the texture browser the
// engine asks when a picture file is missing.
void PlugTextureDialogs(EditClient& client);
