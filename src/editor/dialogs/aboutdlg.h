// The About box and the reader of the program's version information.
#pragma once

#include <optional>
#include <string>

#include "editor/dialogs/dialogkit.h"

// The program's own version strings (built in at compile time).
class ProjectRCVersion {
public:
    ProjectRCVersion();
    std::optional<std::string> GetProductName() const;
    std::optional<std::string> GetProductVersion() const;
    std::optional<std::string> GetLegalNotice() const;
    std::optional<std::string> GetSpecialBuild() const;
};

// Dialog 22000 "About Wendrovik": statics 22001 (product, "Version", the
// version), 22002 (the legal notice), 22003 (a special build, if any), the
// picture 450 and OK.
class EditAboutDlg : public KitDialog {
public:
    static constexpr int Resource = 22000;
    explicit EditAboutDlg(QWidget* parent);

protected:
    void SetupWindow() override;
};
