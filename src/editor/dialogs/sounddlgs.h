// The two sound dialogs: "Sound settings" (dialog 16) switches sound effects
// and music on and off and sets their volumes while it is open; "Set Sounds"
// (dialog 10970) chooses the WAV file each sound event plays.
#pragma once

#include "editor/dialogs/dialogkit.h"

class QCheckBox;
class QListWidget;
class QScrollBar;

class SoundSettingsDlg : public KitDialog {
public:
    static constexpr int Resource = 16;
    explicit SoundSettingsDlg(QWidget* parent);

    // Cancel puts the volumes back as they were when the dialog opened; the
    // switches stay as they were set.
    void reject() override;

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    void SoundSwitched(bool on);
    void MusicSwitched(bool on);

    uint16_t soundVolume_ = 0, musicVolume_ = 0;
    bool setting_ = false;  // no volume changes while the dialog fills its bars
};

class SoundDialog : public KitDialog {
public:
    static constexpr int Resource = 10970;
    explicit SoundDialog(QWidget* parent);

protected:
    void SetupWindow() override;

private:
    void EventChosen(int slot);
    void FileChosen();
    void Play();
    void SelectFileOf(int slot);

    bool filling_ = false;
};
