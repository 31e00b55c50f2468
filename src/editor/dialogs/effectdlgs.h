// The effect dialogs: the list of a wall's or a room's effect chain (dialog
// 17, "Effects") where effects are added, edited and deleted, and the
// settings of a switch (19), a texture animation (21) and a room's flash
// light (20). Every change goes straight into the live effects.
#pragma once

#include "editor/dialogs/dialogkit.h"

class QListWidget;
class QMenu;
class REFlashLight;
class Room;
class StdWall;
class WallPictureEffect;

// The ids of the Add button's pop-up menu (its actions carry them as names).
namespace EffectMenu {
inline constexpr int FlashLight = 23050, ScrollTex = 23051, Switch = 23052, AnimateTex = 23053;
}

class EffectListDlg : public KitDialog {
public:
    static constexpr int Resource = 17;
    // The Add button's pop-up menu (shown without blocking).
    QMenu* PopupMenu() const { return menu_; }

protected:
    explicit EffectListDlg(QWidget* parent);
    void SetupWindow() override;
    virtual void Fill() = 0;
    virtual void AddEffect(int id) = 0;
    virtual void EditLine(int line) = 0;
    virtual bool DeleteLine(int line) = 0;
    virtual void DeleteAll() = 0;
    void AddMenuItem(const QString& text, int id);
    QListWidget* List() const { return list_; }
    static void MarkModified();

private:
    QListWidget* list_;
    QMenu* menu_;
};

class WallEffectsDlg : public EffectListDlg {
public:
    WallEffectsDlg(QWidget* parent, StdWall* wall);

protected:
    void Fill() override;
    void AddEffect(int id) override;
    void EditLine(int line) override;
    bool DeleteLine(int line) override;
    void DeleteAll() override;

private:
    StdWall* wall_;
};

class RoomEffectsDlg : public EffectListDlg {
public:
    RoomEffectsDlg(QWidget* parent, Room* room);

protected:
    void Fill() override;
    void AddEffect(int id) override;
    void EditLine(int line) override;
    bool DeleteLine(int line) override;
    void DeleteAll() override;

private:
    Room* room_;
};

// Dialogs 19 and 21 share the picture edit (16) and its Edit button.
class PictureEffectDlg : public KitDialog {
protected:
    PictureEffectDlg(QWidget* parent, int resource, const QString& caption, WallPictureEffect* effect);
    void ShowPicture();
    // Edit: the picture browser on the name shown; the picture chosen becomes the effect's at once, whether or not the
    // dialog then ends with OK.
    void Browse();
    WallPictureEffect* effect_;
};

class WESwitchDlg : public PictureEffectDlg {
public:
    static constexpr int Resource = 19;
    WESwitchDlg(QWidget* parent, WallPictureEffect* effect);

protected:
    void SetupWindow() override;
    void TransferOut() override;
};

class ETexAnimation : public PictureEffectDlg {
public:
    static constexpr int Resource = 21;
    ETexAnimation(QWidget* parent, WallPictureEffect* effect);

protected:
    void SetupWindow() override;
    void TransferOut() override;
};

class EFlashLightDlg : public KitDialog {
public:
    static constexpr int Resource = 20;
    EFlashLightDlg(QWidget* parent, REFlashLight* effect);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    REFlashLight* effect_;
};
