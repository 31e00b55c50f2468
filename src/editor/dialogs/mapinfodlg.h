// Dialog 23 "Map Info": the name of the song the map plays (edit 10), a
// file chooser for it (button 11), OK, Cancel and Help.
#pragma once

#include <string>

#include "editor/dialogs/dialogkit.h"

class MapInfoDlg : public KitDialog {
public:
    static constexpr int Resource = 23;
    explicit MapInfoDlg(QWidget* parent);

    // The path relative to dir when it lies inside it ("music\song.mus",
    // backslashes), or none.
    static std::optional<std::string> RelativeTo(const std::string& dir, const std::string& path);

protected:
    void SetupWindow() override;
    void TransferOut() override;

private:
    void Edit();
};
