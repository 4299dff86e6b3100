/*
 * Checks the file dialog and the folder picker on a real temporary folder, with a scripted prompt
 * in place of message boxes. The fixture creates the folder with two files and a sub-folder and
 * installs the prompt. The save and open tests build a request, show the dialog without a modal
 * loop, type a name and call accept(). The outcome is then read from acceptedPaths() and from the
 * questions the prompt recorded. An answer has to be pushed before accept(), because the question
 * is asked during that call.
 */
#include "controls/common/FileDialog.h"

#include "platform/Prompt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace Zel::Controls;

namespace {

struct QtFileDialog : ::testing::Test {
    QTemporaryDir temp;
    QString folder;
    // Shared with the program: the fixture pushes answers and reads questions through the same
    // object that the dialogs ask.
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    // The prompt is set for the whole program, so the one found at the start is kept here and put
    // back by TearDown; otherwise later tests would ask this script.
    std::shared_ptr<Zel::IPrompt> previous;

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // Cleaned because the tests compare paths as strings, where a doubled slash would count as
        // a difference.
        folder = QDir::cleanPath(temp.path() + "/Proj/Database");
        // Also creates the folders above "Old", among them the one the dialogs start in.
        QDir().mkpath(folder + "/Old");
        for (const char* name : {"a.db", "b.txt"}) {
            QFile file(folder + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        previous = Zel::SetPrompt(prompt);
    }
    void TearDown() override { Zel::SetPrompt(previous); }

    // Builds a save request for the folder. `confined` switches free navigation off, which is all
    // that differs between the two kinds of save dialog tested here.
    FileDialogRequest SaveAs(bool confined) const
    {
        FileDialogRequest r;
        r.open = false;
        r.folder = folder.toStdString();
        r.fileName = "Harbour.db";
        r.defaultExtension = "db";
        r.filter = "ZEL Databases (*.db)|*.db|";
        r.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        r.freeNavigation = !confined;
        return r;
    }

    // Types a name into the file-name field, as the user does.
    static void Type(QFileDialog& dialog, const QString& text)
    {
        // This and the other names looked up are the object names Qt gives the parts of its own
        // dialog; a native system dialog would have no such children.
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        // Leaves just this helper; the calling test goes on with the name not typed.
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    }

    // The names the file list shows once the model has read the folder.
    static QStringList ShownNames(QFileDialog& dialog)
    {
        auto* list = dialog.findChild<QListView*>("listView");
        if (!list)
            return {};
        QStringList names;
        QElapsedTimer timer;
        timer.start();
        // The file model reads folders in the background, so the list is polled while events run.
        // After three seconds the names found so far are returned, and the caller's comparison
        // then shows what was missing.
        while (timer.elapsed() < 3000) {
            QTest::qWait(50);
            // Each pass starts from nothing, or names seen earlier would be listed twice.
            names.clear();
            // The model covers more than this folder, so just the rows below the view's root are
            // read.
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row)
                names << list->model()->index(row, 0, root).data().toString();
            if (names.contains("a.db"))
                break;
        }
        names.sort();
        return names;
    }
};

}  // namespace

TEST_F(QtFileDialog, ConfinedSaveAsStaysInItsFolder)
{
    ProgramFileDialog dialog(SaveAs(true));
    EXPECT_EQ(dialog.windowTitle(), "Save As");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"ZEL Databases (*.db)"});
    EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()), folder);
    ASSERT_NE(dialog.findChild<QComboBox*>("lookInCombo"), nullptr);
    EXPECT_FALSE(dialog.findChild<QComboBox*>("lookInCombo")->isEnabled());
    for (const char* name : {"toParentButton", "newFolderButton", "backButton", "sidebar"}) {
        ASSERT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
        // Tests isHidden() and not isVisible(): the dialog has not been shown yet, so isVisible()
        // would be false for every child, hidden on purpose or not.
        EXPECT_TRUE(dialog.findChild<QWidget*>(name)->isHidden()) << name;
    }
    dialog.show();
    // Only the database files: no sub-folder, no other kind of file.
    EXPECT_EQ(ShownNames(dialog), QStringList{"a.db"});

    // Entering another folder goes back to the starting one.
    dialog.setDirectory(folder + "/Old");
    // Lets pending events run, as the way back need not be finished when setDirectory() returns.
    QTest::qWait(10);
    EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()), folder);

    // A name outside the folder, or a folder, is refused; the dialog stays.
    for (const char* name : {"../x.db", "Old", "Old/y.db"}) {
        Type(dialog, name);
        dialog.accept();
        EXPECT_TRUE(dialog.acceptedPaths().empty()) << name;
        EXPECT_TRUE(dialog.isVisible()) << name;
    }
    // The three refusals came without a question through the prompt.
    EXPECT_TRUE(prompt->Questions().empty());

    // A name typed without extension gets the default one.
    Type(dialog, "Survey");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.acceptedPaths(), std::vector<std::string>{(folder + "/Survey.db").toStdString()});
}

TEST_F(QtFileDialog, ReplacingAndMissingFilesAreAskedThroughThePrompt)
{
    ProgramFileDialog save(SaveAs(false));
    save.show();
    // With the answer No nothing is accepted and the typed name stays, so the second accept()
    // below asks the same question again, this time with Yes waiting.
    prompt->Push(Zel::IDNO);
    Type(save, folder + "/a.db");
    save.accept();
    EXPECT_TRUE(save.acceptedPaths().empty());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "a.db already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompt->Questions()[0].caption, "Save As");
    prompt->Push(Zel::IDYES);
    save.accept();
    EXPECT_EQ(save.acceptedPaths(), std::vector<std::string>{(folder + "/a.db").toStdString()});

    // Free navigation: a folder name opens the folder.
    ProgramFileDialog free(SaveAs(false));
    free.show();
    Type(free, "Old");
    free.accept();
    EXPECT_EQ(QDir::cleanPath(free.directory().absolutePath()), folder + "/Old");
    EXPECT_TRUE(free.acceptedPaths().empty());

    FileDialogRequest open;
    open.folder = folder.toStdString();
    open.flags = OFN_FILEMUSTEXIST;
    open.filter = "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";
    ProgramFileDialog load(open);
    EXPECT_EQ(load.windowTitle(), "Open");
    EXPECT_EQ(load.fileMode(), QFileDialog::ExistingFile);
    // The request lists label and patterns in turn, split by bars. "Image files (*.DIB, *.BMP)"
    // with "*.DIB;*.BMP" becomes one Qt filter with the patterns parted by blanks, and the closing
    // bars add no empty filter.
    EXPECT_EQ(load.nameFilters(), (QStringList{"Image files (*.DIB *.BMP)", "All files (*.*)"}));
    load.show();
    Type(load, "missing.bmp");
    load.accept();
    EXPECT_TRUE(load.acceptedPaths().empty());
    // Two replace questions came from the first dialog; entering the folder "Old" asked nothing,
    // so this one is the third.
    ASSERT_EQ(prompt->Questions().size(), 3u);
    EXPECT_EQ(prompt->Questions()[2].text, "missing.bmp\nFile not found.\nCheck the file name and try again.");
}

TEST_F(QtFileDialog, PipesAndDevicesAreRefusedAndQuotedNamesTakenAsTyped)
{
    // The name has an extension already, so the save dialog adds none and really meets the
    // existing pipe.
    const QString fifo = folder + "/pipe.svp";
    // Opening a pipe for reading waits until another process writes to it, so a program that
    // accepted this name could hang.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    FileDialogRequest open;
    open.folder = folder.toStdString();
    open.flags = OFN_FILEMUSTEXIST;
    for (const bool opening : {true, false}) {
        // (A save dialog gives "/dev/zero" its default extension: another, new name.)
        QStringList specials(fifo);
        if (opening)
            specials.append("/dev/zero");
        for (const QString& special : specials) {
            SCOPED_TRACE(special.toStdString() + (opening ? " open" : " save"));
            ProgramFileDialog dialog(opening ? open : SaveAs(false));
            dialog.show();
            // The prompt is shared by all passes; emptied here, the count of one below belongs to
            // this dialog alone.
            prompt->Clear();
            Type(dialog, special);
            dialog.accept();
            EXPECT_TRUE(dialog.acceptedPaths().empty());
            ASSERT_EQ(prompt->Questions().size(), 1u);
            // For saving, the pipe exists as well, yet the only question is this refusal and not
            // the one about replacing a file.
            EXPECT_EQ(prompt->Questions()[0].text, NotRegularFileMessage(special.toStdString()));
        }
    }

    // One name with double quotes in it is that name, not a list of names.
    ProgramFileDialog save(SaveAs(false));
    save.show();
    prompt->Clear();
    Type(save, "\"my\" survey.db");
    save.accept();
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(save.acceptedPaths(), std::vector<std::string>{(folder + "/\"my\" survey.db").toStdString()});
}

TEST_F(QtFileDialog, FolderPickerWithoutNewFolder)
{
    // The last value says whether new folders may be made; false sets the read-only option and
    // hides the button. The caller owns the returned dialog.
    std::unique_ptr<QFileDialog> picker(CreateFolderDialog({folder.toStdString(), "Choose a folder", false}));
    EXPECT_EQ(picker->windowTitle(), "Choose a folder");
    EXPECT_EQ(picker->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(picker->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(picker->testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(QDir::cleanPath(picker->directory().absolutePath()), folder);
    ASSERT_NE(picker->findChild<QWidget*>("newFolderButton"), nullptr);
    EXPECT_TRUE(picker->findChild<QWidget*>("newFolderButton")->isHidden());

    std::unique_ptr<QFileDialog> withNew(CreateFolderDialog({folder.toStdString(), "", true}));
    EXPECT_FALSE(withNew->testOption(QFileDialog::ReadOnly));
}
