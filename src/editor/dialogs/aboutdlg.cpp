/*
 * Builds the About box from the version strings compiled into the program. The constructor creates
 * the labels and names them by control number; SetupWindow later finds them by those numbers and
 * fills in the texts. ProjectRCVersion reports an absent or empty string as no value, which is
 * what selects the fallback texts.
 */
#include "editor/dialogs/aboutdlg.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "editor/version.h"

namespace {
// Shown when the program carries no legal notice.
constexpr const char* BuiltInNotice = "Wendrovik, a kit for 3-D maze games.";

std::optional<std::string> NonEmpty(const char* s) {
    if (!s || !*s) return std::nullopt;
    return std::string(s);
}

// The square spans 20 to 44 in both directions, and the four lines join its corners to those of
// the picture, whose last pixel is 63.
QPixmap AboutPicture() {
    QPixmap p(64, 64);
    p.fill(QColor(0x80, 0x80, 0x80));
    QPainter g(&p);
    g.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 2));
    // A corridor seen from inside: the picture of the product.
    g.drawRect(20, 20, 24, 24);
    g.drawLine(0, 0, 20, 20);
    g.drawLine(63, 0, 44, 20);
    g.drawLine(0, 63, 20, 44);
    g.drawLine(63, 63, 44, 44);
    return p;
}
}  // namespace

ProjectRCVersion::ProjectRCVersion() = default;
std::optional<std::string> ProjectRCVersion::GetProductName() const { return NonEmpty(WR_PRODUCT_NAME); }
std::optional<std::string> ProjectRCVersion::GetProductVersion() const { return NonEmpty(WR_PRODUCT_VERSION); }
std::optional<std::string> ProjectRCVersion::GetLegalNotice() const { return NonEmpty(WR_LEGAL_COPYRIGHT); }
std::optional<std::string> ProjectRCVersion::GetSpecialBuild() const { return std::nullopt; }

EditAboutDlg::EditAboutDlg(QWidget* parent) : KitDialog(parent, Resource, "About Wendrovik") {
    auto* layout = new QVBoxLayout(this);
    auto* version = new QLabel("Version", this);
    version->setObjectName(ControlName(22001));
    auto* picture = new QLabel(this);
    picture->setObjectName(ControlName(450));
    picture->setPixmap(AboutPicture());
    auto* title = new QLabel("3D Game Editor", this);
    auto* notice = new QLabel(this);
    notice->setObjectName(ControlName(22002));
    auto* special = new QLabel(this);
    special->setObjectName(ControlName(22003));
    // Plain text for every label, so no version string or notice is interpreted as markup.
    for (QLabel* l : {version, picture, title, notice, special}) {
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l);
    }
    AddButtons(layout, true, false, false);
}

void EditAboutDlg::SetupWindow() {
    ProjectRCVersion v;
    auto* version = Control<QLabel>(*this, 22001);
    // The label's own text supplies the middle word, cut to 127 characters. Name "Kit" and number
    // "1.0" give "Kit Version 1.0". Since the result replaces that text, this should run once per
    // dialog.
    const std::string word = version->text().left(127).toStdString();
    const auto name = v.GetProductName();
    const auto number = v.GetProductVersion();
    if (name && number)
        version->setText(QString::fromStdString(*name + " " + word + " " + *number));
    else
        version->setText(QString::fromStdString(" " + word + " " WR_PRODUCT_VERSION));
    const auto notice = v.GetLegalNotice();
    Control<QLabel>(*this, 22002)->setText(QString::fromStdString(notice ? *notice : BuiltInNotice));
    // GetSpecialBuild returns no value, so this label keeps its empty text.
    if (const auto special = v.GetSpecialBuild()) Control<QLabel>(*this, 22003)->setText(QString::fromStdString(*special));
}
