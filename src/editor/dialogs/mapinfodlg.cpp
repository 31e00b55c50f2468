/*
 * Edits MusicFileName, the global name of the map's song, as text or through a file chooser. A
 * chosen file is written relative to the current directory, and the global changes only in
 * TransferOut.
 */
#include "editor/dialogs/mapinfodlg.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/app/gamedata.h"
#include "engine/map/gamemap.h"

MapInfoDlg::MapInfoDlg(QWidget* parent) : KitDialog(parent, Resource, "Map Info") {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(10));
    edit->setMaxLength(255);
    edit->setMinimumWidth(280);
    QPushButton* browse = AddButton("Edit", 11);
    connect(browse, &QPushButton::clicked, this, [this] { Edit(); });
    row->addWidget(edit);
    row->addWidget(browse);
    layout->addLayout(row);
    AddButtons(layout, true, true, true);
}

void MapInfoDlg::SetupWindow() { Control<QLineEdit>(*this, 10)->setText(QString::fromStdString(MusicFileName)); }

// Works on the text of the paths alone, without touching the disk. With dir "/game", the path
// "/game/music/a.mus" gives "music\a.mus"; the directory itself gives none.
std::optional<std::string> MapInfoDlg::RelativeTo(const std::string& dir, const std::string& path) {
    std::string prefix = std::filesystem::path(dir).lexically_normal().string();
    // The closing slash keeps "/game" from matching "/game2/a.mus".
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    const std::string p = std::filesystem::path(path).lexically_normal().string();
    if (p.size() <= prefix.size()) return std::nullopt;
    if (QString::fromStdString(p.substr(0, prefix.size())).compare(QString::fromStdString(prefix), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::string rest = p.substr(prefix.size());
    for (char& c : rest)
        if (c == '/') c = '\\';
    return rest;
}

void MapInfoDlg::Edit() {
    FileRequest r;
    r.caption = "Music";
    r.filter = "Music (*.MUS)|*.mus|";
    r.fileName = "default.mus";
    r.directory = "music";
    const auto chosen = ChooseFile(this, r);
    if (!chosen) return;
    // A file outside the current directory leaves the edit as it was.
    if (const auto rel = RelativeTo(QDir::currentPath().toStdString(), *chosen))
        Control<QLineEdit>(*this, 10)->setText(QString::fromStdString(*rel));
}

void MapInfoDlg::TransferOut() {
    std::string name = Control<QLineEdit>(*this, 10)->text().toStdString();
    // Cut before the comparison, so a long text whose kept part equals the present name counts as
    // no change and does not mark the sub-map modified.
    if (name.size() > MusicFileNameMax) name.resize(MusicFileNameMax);
    if (name == MusicFileName) return;
    MusicFileName = name;
    // The song is part of the map file: a new name is a change to save.
    if (HaveGameMap() && TheGameMap().CurrentSubMap()) TheGameMap().CurrentSubMap()->SetModified(true);
}
