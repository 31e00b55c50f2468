/*
 * Checks the picture dialogs by themselves, without an editor or a map: choosing a file, scaling,
 * picking a colour, listing frames, making a new picture and building a sequence. The fixture
 * points the global TexturesDirectory at a temporary tree and collects messages in a scripted
 * prompter. Dialogs that block are answered by a function queued with WhenOpen before the call
 * that opens them; the others are shown and driven directly. Picture names are relative to the
 * textures directory and use backslashes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "editcore/texfiles.h"
#include "editor/dialogs/newtexdlgs.h"
#include "editor/dialogs/texfiledlgs.h"
#include "editor/dialogs/texscaledlgs.h"
#include "engine/pictures/reftex.h"
#include "engine/pictures/spriteseq.h"
#include "engine/pictures/txload.h"
#include "platform/null/scripted_prompter.h"
#include "support/files.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// A textures directory with three pictures and a folder beside it.
class TexDialogs : public ::testing::Test {
protected:
    // The application must exist before any widget is made. The files hold just an "x", since
    // these tests go by names and not by picture contents.
    void SetUp() override {
        TestApplication();
        saved_ = TexturesDirectory;
        root_ = tmp_.str();
        fs::create_directories(root_ + "/tex/walls");
        fs::create_directories(root_ + "/other");
        for (const char* n : {"a.img", "b.img", "c.img"}) WriteText(root_ + "/tex/walls/" + n, "x");
        WriteText(root_ + "/other/out.img", "x");
        // The closing slash is part of the value, and the refusal message quotes the directory as
        // it stands here.
        TexturesDirectory = root_ + "/tex/";
    }
    // The directory is a global that outlives the fixture; left as it is, later tests would look
    // in this test's temporary tree.
    void TearDown() override { TexturesDirectory = saved_; }

    // Runs f on the modal dialog once it is open.
    static void WhenOpen(std::function<void(QWidget*)> f) {
        // f is copied into the timer because WhenOpen returns before it runs. The zero timer waits
        // for the next event loop, which is the one of the dialog about to open.
        QTimer::singleShot(0, [f] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            f(w);
        });
    }

    TempDir tmp_;
    std::string root_, saved_;
    ScriptedPrompter prompter_;
    // Declared after prompter_, whose address it takes, so that it is destroyed before it.
    PrompterScope scope_{&prompter_};
};

// A file outside the textures directory is refused with a message, and the same dialog can then
// still be used to choose a proper one.
TEST_F(TexDialogs, RefusedNameKeepsTheDialogOpen) {
    TextureFileDialog dlg(nullptr, TextureFileDialog::Open, 0x1040, "walls\\a.img");
    dlg.show();
    dlg.selectFile(QString::fromStdString(root_ + "/other/out.img"));
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(prompter_.Asked().size(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, "File must be under the texture base directory:\n" + TexturesDirectory);
    EXPECT_EQ(prompter_.Asked()[0].caption, "ERROR");

    dlg.selectFile(QString::fromStdString(root_ + "/tex/walls/b.img"));
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The base directory is cut off and the separators turned: tex/walls/b.img below the root
    // becomes walls\b.img.
    EXPECT_EQ(dlg.ChosenName(), "walls\\b.img");
}

TEST_F(TexDialogs, FiltersAreToolkitFiltersWithADefaultSuffix) {
    TextureFileDialog dlg(nullptr, TextureFileDialog::Save, 0x2417, "walls\\a.img");
    // Qt's own dialog is required: with a native one there would be no child widgets such as the
    // list view used in the next test.
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dlg.defaultSuffix(), "img");
    EXPECT_EQ(dlg.nameFilters().size(), 5);
    EXPECT_EQ(dlg.nameFilters().front(), "Image (*.img *.IMG)");
    // The dialog opens in the folder of the name it was given. Canonical paths are compared
    // because a temporary directory may be reached through a symbolic link.
    EXPECT_EQ(QDir(dlg.directory()).canonicalPath(), QDir(QString::fromStdString(root_ + "/tex/walls")).canonicalPath());
}

TEST_F(TexDialogs, ThreeMovesGiveThreePreviews) {
    std::vector<std::string> shown;
    TextureFileDialog dlg(nullptr, TextureFileDialog::Open, 0x1040, "walls\\a.img");
    dlg.SetPreview([&](const std::string& n) { shown.push_back(n); });
    dlg.show();
    QListView* view = dlg.findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // Qt's file model reads the directory in the background, so the rows have to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(view->rootIndex()), 3, 5000);
    // Row 0 comes last because it is the file the dialog was opened with: if it were already
    // current, setting it first would be no change and might give no preview.
    for (int row : {1, 2, 0}) view->setCurrentIndex(model->index(row, 0, view->rootIndex()));
    EXPECT_EQ(shown, (std::vector<std::string>{"walls\\b.img", "walls\\c.img", "walls\\a.img"}));
    EXPECT_TRUE(prompter_.Asked().empty());
}

// The two browsers differ on Cancel: opening leaves the caller's name as it was, saving hands back
// an empty one.
TEST_F(TexDialogs, CancelKeepsTheNameOnOpenAndEmptiesItOnSave) {
    std::string name = "walls\\a.img";
    WhenOpen([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(BrowseTexture(nullptr, name, 0x1040));
    EXPECT_EQ(name, "walls\\a.img");
    WhenOpen([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(BrowseTextureSave(nullptr, name, 0x2417));
    EXPECT_EQ(name, "");
}

TEST_F(TexDialogs, ScaleDialog) {
    ScaledTexture t;
    t.SetScale(-3);
    int redraws = 0;
    {
        TxScaleDlg dlg(nullptr, &t, [&] { ++redraws; });
        WhenOpen([&](QWidget* w) {
            auto* slider = Control<QSlider>(*w, 1743);
            // The slider stands at the scale plus 8: -3 gives 5, and position 10 gives scale 2.
            // The text shows powers of two, so -3 reads 1:8 and 2 reads 4:1.
            EXPECT_EQ(slider->value(), 5);
            EXPECT_EQ(Control<QLineEdit>(*w, 10)->text(), "Scale = 1:8");
            slider->setValue(10);
            // The texture changes while the slider moves, before anything is confirmed; that is
            // why Cancel has to put the old scale back.
            EXPECT_EQ(t.scale, 2);
            EXPECT_EQ(Control<QLineEdit>(*w, 10)->text(), "Scale = 4:1");
            static_cast<QDialog*>(w)->reject();
        });
        EXPECT_EQ(dlg.Run(), DialogId::Cancel);
        EXPECT_EQ(t.scale, -3) << "Cancel puts the scale back";
        EXPECT_GT(redraws, 0);
    }
    {
        TxScaleDlg dlg(nullptr, &t);
        WhenOpen([](QWidget* w) { Control<QPushButton>(*w, 9)->click(); });
        // Reset closes the dialog with a result of its own and sets the scale to 0, starting from
        // the -3 restored above.
        EXPECT_EQ(dlg.Run(), TxScaleDlg::ResetId);
        EXPECT_EQ(t.scale, 0);
    }
    SpriteSeq notScaled;
    TxScaleDlg dlg(nullptr, &notScaled);
    // No answer is queued, because Run reports the wrong kind of texture and returns Cancel
    // without opening.
    EXPECT_EQ(dlg.Run(), DialogId::Cancel);
    ASSERT_EQ(prompter_.Asked().size(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, "Not a scaled texture !");
}

TEST_F(TexDialogs, ColourGridCells) {
    int colour = -1;
    GetColorDialog dlg(nullptr, &colour);
    // At 160 pixels each of the 16 columns is 10 wide: x = 5 falls in cell 0 and x = 105 in cell
    // 10.
    dlg.resize(160, 160);
    dlg.show();
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(colour, 0);
    EXPECT_TRUE(dlg.isVisible()) << "a system colour keeps the grid open";
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(10 * 10 + 5, 5));
    EXPECT_EQ(colour, 10);
    EXPECT_EQ(dlg.result(), DialogId::Ok);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(TexDialogs, AnimatedTextureListGivesTheFrameNames) {
    SpriteSeq seq;
    // The dialog gets the sequence's own name list and fills it when accepted, so the result is
    // read from seq.
    CreateAnimTexDlg dlg(nullptr, TxKind::SpriteSeq, {"anim\\run0.spt", "anim\\run1.spt", "anim\\run2.spt"},
                         seq.frameNames);
    WhenOpen([](QWidget* w) {
        EXPECT_EQ(Control<QListWidget>(*w, 10)->count(), 3);
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(dlg.Execute(), DialogId::Ok);
    ASSERT_EQ(seq.frameNames.Count(), 3u);
    EXPECT_EQ(seq.frameNames[2].str(), "anim\\run2.spt");
}

TEST_F(TexDialogs, SameDirTakesTheSourceFolderUnderTheTextures) {
    std::string result = "stale";
    NewTextureDlg dlg(nullptr, result);
    // The constructor already empties the result, so a cancelled dialog cannot leave an old name
    // behind.
    EXPECT_EQ(result, "");
    const std::string inside = root_ + "/tex/walls/*.bmp", outside = root_ + "/other/*.bmp";
    WhenOpen([&](QWidget* w) {
        auto* source = Control<QLineEdit>(*w, 101);
        auto* dest = Control<QLineEdit>(*w, 103);
        EXPECT_TRUE(Control<QCheckBox>(*w, 106)->isChecked());
        source->setText(QString::fromStdString(outside));
        dest->setText("keep");
        // The source lies outside the textures directory and has no relative folder to offer, so
        // the target stays as typed.
        Control<QPushButton>(*w, 111)->click();
        EXPECT_EQ(dest->text(), "keep");
        source->setText(QString::fromStdString(inside));
        Control<QPushButton>(*w, 111)->click();
        // The folder is taken relative to the textures directory, and the wildcard keeps its dot
        // but loses the bmp ending.
        EXPECT_EQ(dest->text(), "walls\\*.");
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(dlg.Execute(), DialogId::Cancel);
}

TEST_F(TexDialogs, SequenceBuilderAsksTheFrameCountAndTakesTheList) {
    struct Case {
        const char* name;
        TextureKind kind;
        const char* answer;  // none: the question is cancelled
        bool listOk;
        size_t frames;  // 0: no picture
    } cases[] = {
        {"three sprite frames", TxKind::SpriteSeq, "3", true, 3},
        {"cancelled question leaves one frame", TxKind::SpriteSeq, nullptr, true, 1},
        {"eight directions of two frames", TxKind::Sprite3D, "2", true, 10},
        {"list cancelled", TxKind::ImageSeq, "2", false, 0},
        {"too many frames", TxKind::ImageSeq, "128", true, 0},
    };
    // The frames column is the number of names expected. A 3D sprite gets five for each frame
    // asked for: 2 gives 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.Clear();
        // A cancelled question counts as the default answer "1" and goes on to the list, while 128
        // is refused before it. An answer queued for a list that never opens would fail in
        // WhenOpen.
        const bool reachesList = std::string(c.answer ? c.answer : "1") != "128";
        WhenOpen([&](QWidget* w) {
            auto* ask = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->labelText(), "Num frames");
            EXPECT_EQ(ask->textValue(), "1");
            // Queued from inside the question, which is closed right below without returning to
            // its event loop; the timer therefore fires in the list dialog that follows.
            if (reachesList)
                WhenOpen([&](QWidget* list) {
                    if (c.listOk)
                        static_cast<QDialog*>(list)->accept();
                    else
                        static_cast<QDialog*>(list)->reject();
                });
            if (c.answer) {
                ask->setTextValue(c.answer);
                ask->accept();
            } else {
                ask->reject();
            }
        });
        std::unique_ptr<Texture> t = MakeSequence(nullptr, c.kind, "anim\\run00.spt");
        // A cancelled list and a refused count look the same to the caller: no picture comes back.
        if (c.frames == 0) {
            EXPECT_FALSE(t);
            continue;
        }
        ASSERT_TRUE(t);
        auto* seq = dynamic_cast<SpriteSeq*>(t.get());
        ASSERT_NE(seq, nullptr);
        EXPECT_EQ(seq->frameNames.Count(), c.frames);
        // The cast to SpriteSeq above also succeeds for a Sprite3D, so this check tells the two
        // kinds apart.
        EXPECT_EQ(dynamic_cast<Sprite3D*>(t.get()) != nullptr, c.kind == TxKind::Sprite3D);
    }
}

}  // namespace
