/*
 * Builds the sound settings and sound event dialogs in code and wires each control to the sound
 * system, so changes take effect while a dialog is still open. Controls are found again by numeric
 * id through their object names, so an id given in a constructor must match the one used in the
 * handlers. Filling a control from code can fire the same signals as a user does, and the flags
 * setting_ and filling_ silence the handlers during that time. The on/off switches of the settings
 * dialog outlive it in a file-level record, while its volumes are read afresh at each opening.
 */
#include "editor/dialogs/sounddlgs.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "engine/audio/gameaudio.h"
#include "engine/audio/musicplayer.h"
#include "engine/audio/soundconfig.h"
#include "engine/audio/wavdata.h"
#include "engine/audio/wavemixer.h"
#include "platform/paths.h"

namespace {
// What "Sound settings" showed when it last ended with OK. The first time
// it opens it takes the state of the sound system.
struct SoundSettingsRecord {
    bool set = false;
    bool sound = false;
    bool music = false;
} g_soundSettings;

// The range equals that of uint16_t, so the casts in the valueChanged handlers lose nothing. A
// page step of 4096 crosses the bar in 16 steps.
QScrollBar* VolumeBar(QWidget* parent, int id) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(ControlName(id));
    bar->setRange(0, 65535);
    bar->setPageStep(4096);
    bar->setMinimumWidth(200);
    return bar;
}
}  // namespace

SoundSettingsDlg::SoundSettingsDlg(QWidget* parent) : KitDialog(parent, Resource, "Sound settings") {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* sound = new QCheckBox("Sound", this);
    sound->setObjectName(ControlName(10));
    auto* music = new QCheckBox("Music", this);
    music->setObjectName(ControlName(12));
    QScrollBar* soundBar = VolumeBar(this, 11);
    QScrollBar* musicBar = VolumeBar(this, 13);
    grid->addWidget(sound, 0, 0);
    grid->addWidget(soundBar, 0, 1);
    grid->addWidget(music, 1, 0);
    grid->addWidget(musicBar, 1, 1);
    layout->addLayout(grid);
    AddButtons(layout, true, true, true);
    // clicked fires for user actions only, not for setChecked(), so SetupWindow() can tick the
    // boxes without opening the mixer or starting music.
    connect(sound, &QCheckBox::clicked, this, [this](bool on) { SoundSwitched(on); });
    connect(music, &QCheckBox::clicked, this, [this](bool on) { MusicSwitched(on); });
    connect(soundBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!setting_) SetWaveVolume(uint16_t(v));
    });
    connect(musicBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!setting_) SetMusicVolume(uint16_t(v));
    });
}

void SoundSettingsDlg::SetupWindow() {
    // Both volumes are read before the bars move, because reject() writes these values back.
    soundVolume_ = EqualizeWaveVolume();
    musicVolume_ = GetMusicVolume();
    // Only the first opening in a run of the program asks the mixer and player for their state;
    // later ones show what TransferOut() recorded.
    if (!g_soundSettings.set) {
        g_soundSettings.sound = TheWaveMixer().IsOpen();
        g_soundSettings.music = TheMusicPlayer().GetState() == MusicPlayer::Loaded;
        g_soundSettings.set = true;
    }
    // setValue() emits valueChanged at once when the value differs. Without the flag, filling the
    // bars would set the volumes again.
    setting_ = true;
    Control<QScrollBar>(*this, 11)->setValue(soundVolume_);
    Control<QScrollBar>(*this, 13)->setValue(musicVolume_);
    Control<QCheckBox>(*this, 10)->setChecked(g_soundSettings.sound);
    Control<QCheckBox>(*this, 12)->setChecked(g_soundSettings.music);
    setting_ = false;
}

void SoundSettingsDlg::SoundSwitched(bool on) {
    if (on)
        OpenWaveMixer();
    else
        CloseWaveMixer();
}

void SoundSettingsDlg::MusicSwitched(bool on) {
    if (on)
        TheMusicPlayer().Play();
    else
        TheMusicPlayer().Stop();
}

void SoundSettingsDlg::TransferOut() {
    g_soundSettings.sound = Control<QCheckBox>(*this, 10)->isChecked();
    g_soundSettings.music = Control<QCheckBox>(*this, 12)->isChecked();
}

void SoundSettingsDlg::reject() {
    SetWaveVolume(soundVolume_);
    SetMusicVolume(musicVolume_);
    KitDialog::reject();
}

SoundDialog::SoundDialog(QWidget* parent) : KitDialog(parent, Resource, "Set Sounds") {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* events = new QListWidget(this);
    events->setObjectName(ControlName(101));
    auto* files = new QListWidget(this);
    files->setObjectName(ControlName(102));
    grid->addWidget(new QLabel("Sound Events", this), 0, 0);
    grid->addWidget(new QLabel("Sound files", this), 0, 1);
    grid->addWidget(events, 1, 0);
    grid->addWidget(files, 1, 1);
    layout->addLayout(grid);
    auto* enable = new QCheckBox("Enable sound", this);
    enable->setObjectName(ControlName(103));
    layout->addWidget(enable);
    auto* row = new QHBoxLayout;
    QPushButton* def = AddButton("Default", 104);
    QPushButton* play = AddButton("Play", 105);
    row->addWidget(def);
    row->addWidget(play);
    layout->addLayout(row);
    AddButtons(layout, true, true, false);
    // The row is -1 when the list has no current item, which must not reach Slot() as an index.
    connect(events, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0) EventChosen(row);
    });
    connect(files, &QListWidget::currentRowChanged, this, [this](int) {
        if (!filling_) FileChosen();
    });
    // Since clicked ignores setChecked(), showing another event's state in EventChosen() does not
    // write to that event's slot.
    connect(enable, &QCheckBox::clicked, this, [this](bool on) {
        const int slot = Control<QListWidget>(*this, 101)->currentRow();
        if (TheSoundConfig && slot >= 0) TheSoundConfig->Slot(slot).Enable(on);
    });
    connect(def, &QPushButton::clicked, this, [] {
        if (TheSoundConfig) TheSoundConfig->LoadDefaults(0);
    });
    connect(play, &QPushButton::clicked, this, [this] { Play(); });
}

void SoundDialog::SetupWindow() {
    // Clearing and filling the lists can change their current rows. With the flag up, neither list
    // handler runs, so no event is assigned a file by accident.
    filling_ = true;
    auto* events = Control<QListWidget>(*this, 101);
    events->clear();
    for (const char* name : SoundEventNames) events->addItem(name);
    auto* files = Control<QListWidget>(*this, 102);
    files->clear();
    // The WAV files of the sound folder, by name.
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty loop and an empty file
    // list instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Paths::Resolve(SoundDirectory), ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string n = e.path().filename().string();
        // The length test drops a file named just ".wav". The suffix is compared without case, so
        // "Door.WAV" is listed.
        if (n.size() > 4 && QString::fromStdString(n.substr(n.size() - 4)).compare(".wav", Qt::CaseInsensitive) == 0)
            names.push_back(n);
    }
    // A directory iterator promises no order. This sort goes by character code, so "Zap.wav" comes
    // before "alarm.wav".
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) files->addItem(QString::fromStdString(n));
    events->setCurrentRow(0);
    filling_ = false;
    // The handler was silenced when row 0 was selected, so the file and check box of the first
    // event are filled in by this direct call.
    EventChosen(0);
}

// Finds the file by prefix, because FileChosen() stores a shortened name. It lowers filling_ on
// its way out, so SetupWindow() calls it only after its own filling is done.
void SoundDialog::SelectFileOf(int slot) {
    auto* files = Control<QListWidget>(*this, 102);
    if (!TheSoundConfig) return;
    const QString name = QString::fromStdString(TheSoundConfig->Slot(slot).Name());
    filling_ = true;
    for (int i = 0; i < files->count(); ++i)
        if (!name.isEmpty() && files->item(i)->text().startsWith(name, Qt::CaseInsensitive)) {
            // Selecting a row would otherwise run FileChosen() and store the name again. The first
            // match in sorted order wins.
            files->setCurrentRow(i);
            break;
        }
    filling_ = false;
}

void SoundDialog::EventChosen(int slot) {
    SelectFileOf(slot);
    const bool on = TheSoundConfig && TheSoundConfig->Slot(slot).Enabled();
    Control<QCheckBox>(*this, 103)->setChecked(on);
}

void SoundDialog::FileChosen() {
    const int slot = Control<QListWidget>(*this, 101)->currentRow();
    QListWidgetItem* item = Control<QListWidget>(*this, 102)->currentItem();
    if (!TheSoundConfig || slot < 0 || !item) return;
    // At most 31 characters are stored: a name of 40 loses its last 9, including ".wav", and
    // SelectFileOf() still matches it by its beginning.
    TheSoundConfig->SetSound(slot, item->text().left(31).toStdString());
}

// Plays the file selected in the right-hand list, whether or not the current event is enabled. A
// file that fails to load or holds no data is passed over silently.
void SoundDialog::Play() {
    QListWidgetItem* item = Control<QListWidget>(*this, 102)->currentItem();
    if (!item) return;
    WavData wav;
    if (wav.Load(item->text().toStdString()) != WavData::Loaded || !wav.HasData()) return;
    // The sound plays through the effects' mixer, so the dialog stays
    // responsive while it sounds.
    if (!TheWaveMixer().IsOpen()) TheWaveMixer().Open();
    TheWaveMixer().Mix(wav.Data().data(), wav.Size());
}
