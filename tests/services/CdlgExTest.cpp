/*
 * Drives CdlgEx through its file, colour, font, folder, icon, help and about members without a
 * user. Answers are queued with Dialogs() before a Show member is called, and they are used up in
 * the order they were queued. The test then looks at both sides: the request recorded in Shown(),
 * and the fields the call left in the CdlgEx. Those fields are input and output at once, so a
 * second call on the same object starts from what the first one left.
 */
#include "platform/help.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBrowser>

namespace {
// Builds the answer of a user who accepts with these paths. A plain DialogAnswer{} plays the user
// who cancels.
DialogAnswer Files(QStringList files, int filterIndex = 1) {
    DialogAnswer answer;
    answer.accepted = true;
    answer.files = std::move(files);
    answer.filterIndex = filterIndex;
    return answer;
}
}  // namespace

TEST(CdlgEx, OpenPassesFilterStartFolderAndReadsTheChoiceBack) {
    // The answer picks filter 2 while the dialog is opened with 1, so the index checked at the end
    // can only come from the answer.
    Dialogs().Expect(DialogKind::OpenFile, "", Files({"/m/movie.avi"}, 2));
    CdlgEx dlg;
    dlg.Filter = "AVI|*.avi|DivX|*.divx;*.div";
    dlg.FilterIndex = 1;
    dlg.CancelError = true;
    dlg.Flags = cdlOFNFileMustExist;
    dlg.ShowOpen();
    const DialogRequest& shown = Dialogs().Shown().at(0);
    EXPECT_EQ(shown.filter, "AVI|*.avi|DivX|*.divx;*.div");
    EXPECT_EQ(shown.initDir, TestProgramFolder());  // empty InitDir starts in the program folder
    EXPECT_TRUE(shown.mustExist);
    EXPECT_EQ(dlg.Filename, "/m/movie.avi");
    EXPECT_EQ(dlg.FileTitle, "movie.avi");
    EXPECT_EQ(dlg.FilterIndex, 2);
}

TEST(CdlgEx, StartFolderFromAFilePathOrAMultiSelection) {
    const QString file = TestProgramFolder() + "/last.xml";
    // Opening for writing creates an empty file, and the temporary closes it at once. The file
    // only has to exist.
    QFile(file).open(QIODevice::WriteOnly);
    // The path chosen last is kept as the dialog returned it: a project saved as "p.txt" was written
    // as "p.txt.xml", and a file may have been moved since; its folder is the start all the same.
    const QString gone = TestProgramFolder() + "/p.txt";
    for (const QString& initDir :
         {file, gone, TestProgramFolder() + QChar(0) + "a.avi" + QChar(0) + "b.avi" + QChar(0)}) {
        SCOPED_TRACE(initDir.toStdString());
        // A cancel is enough here, since only the request is examined. CancelError is left unset,
        // so ShowOpen returns without raising.
        Dialogs().Expect(DialogKind::OpenFile, "", DialogAnswer{});
        CdlgEx dlg;
        dlg.InitDir = initDir;
        dlg.ShowOpen();
        // Shown() keeps the requests of earlier rounds, so the newest is the last one.
        EXPECT_EQ(Dialogs().Shown().last().initDir, TestProgramFolder());
    }
}

TEST(CdlgEx, MultiSelectGivesFolderAndNamesSeparatedByNul) {
    Dialogs().Expect(DialogKind::OpenFile, "", Files({"/m/a.avi", "/m/b.avi", "/m/c.avi"}));
    CdlgEx dlg;
    dlg.Flags = 0x81200;
    dlg.ShowOpen();
    EXPECT_TRUE(Dialogs().Shown().at(0).multiSelect);
    const QChar nul(0);
    // The folder comes first, then the bare names, each ended by a NUL, and one more NUL closes
    // the list. QString(nul) makes the whole chain a QString sum.
    EXPECT_EQ(dlg.Filename, "/m" + QString(nul) + "a.avi" + nul + "b.avi" + nul + "c.avi" + nul + nul);

    Dialogs()
        .Expect(DialogKind::OpenFile, "", Files({"/m/a.avi"}))
        .Expect(DialogKind::OpenFile, "", Files({"/m/a.avi"}));
    CdlgEx single;
    // This value differs from 0x81200 only in the bit 0x200. Without that bit the path comes back
    // with no NULs after it.
    single.Flags = 0x81000;
    single.ShowOpen();
    EXPECT_EQ(single.Filename, "/m/a.avi");
    single.Flags = 0x81200;  // one file chosen in a multi-select dialog: its path, ended by NULs
    single.ShowOpen();
    EXPECT_EQ(single.Filename, "/m/a.avi" + QString(2, nul));
    // Cutting at the first NUL gives the usable path, whether or not the NULs are there.
    EXPECT_EQ(single.Filename.section(nul, 0, 0), "/m/a.avi");
}

TEST(CdlgEx, MultiSelectFilesJoinsTheFolderWithEachNameUpToTheFirstEmptyOne) {
    const QChar nul(0);
    const struct {
        QString filename;
        QStringList files;
    } cases[] = {
        {"/m/a b.avi" + QString(2, nul), {"/m/a b.avi"}},
        {"/m/a.avi", {"/m/a.avi"}},
        {"/m" + QString(nul) + "c.avi" + nul + "a.avi" + nul + "b.avi" + nul + nul,
         {"/m/c.avi", "/m/a.avi", "/m/b.avi"}},
        {"/" + QString(nul) + "a.avi" + nul + nul, {"/a.avi"}},
        // Nothing is read past the closing pair of NULs, nor past an empty name.
        {"/m" + QString(nul) + "a.avi" + nul + nul + "x.avi" + nul + nul, {"/m/a.avi"}},
    };
    // A folder of "/" must not give "//a.avi". In a failure message qPrintable stops at the first
    // NUL, so a multiple selection shows just its folder.
    for (const auto& c : cases) EXPECT_EQ(MultiSelectFiles(c.filename), c.files) << qPrintable(c.filename);
}

TEST(CdlgEx, SaveAppendsTheDefaultExtensionAndPromptsForOverwrite) {
    Dialogs()
        .Expect(DialogKind::SaveFile, "", Files({"/p/project"}))
        .Expect(DialogKind::SaveFile, "", Files({"/p/project.old"}));
    CdlgEx dlg;
    dlg.DefaultExt = "xml";
    dlg.Flags = cdlOFNOverwritePrompt;
    // "/p/project" has no extension and gets ".xml"; "/p/project.old" in the second call has one
    // and keeps it.
    dlg.ShowSave();
    EXPECT_EQ(dlg.Filename, "/p/project.xml");
    EXPECT_TRUE(Dialogs().Shown().at(0).overwritePrompt);
    dlg.ShowSave();
    EXPECT_EQ(dlg.Filename, "/p/project.old");
}

TEST(CdlgEx, DefaultExtensionGoesOnlyToTypedNames) {
    // Neither name has an extension. README exists on disk and is returned as it is; "typed" does
    // not exist, so it counts as typed and becomes "typed.xml".
    const QString existing = TestProgramFolder() + "/README";
    QFile(existing).open(QIODevice::WriteOnly);
    Dialogs()
        .Expect(DialogKind::OpenFile, "", Files({existing}))
        .Expect(DialogKind::OpenFile, "", Files({TestProgramFolder() + "/typed"}));
    CdlgEx dlg;
    dlg.DefaultExt = "xml";
    dlg.ShowOpen();
    EXPECT_EQ(dlg.Filename, existing);
    dlg.ShowOpen();
    EXPECT_EQ(dlg.Filename, TestProgramFolder() + "/typed.xml");
}

TEST(CdlgEx, CancelRaisesErrorZeroOnlyWithCancelError) {
    Dialogs()
        .Expect(DialogKind::OpenFile, "", DialogAnswer{})
        .Expect(DialogKind::OpenFile, "", DialogAnswer{})
        .Expect(DialogKind::Color, "", DialogAnswer{})
        .Expect(DialogKind::Font, "", DialogAnswer{});
    CdlgEx quiet;
    quiet.Filename = "old.xml";
    quiet.ShowOpen();
    // A cancel empties Filename even when no error is raised, so a caller can tell it from a
    // choice by the empty name.
    EXPECT_EQ(quiet.Filename, "");

    CdlgEx dlg;
    dlg.CancelError = true;
    dlg.Filename = "old.xml";
    // Marker values: a cancelled colour or font dialog has to leave them alone, unlike Filename,
    // which is emptied.
    dlg.RGBResult = 0x123456;
    dlg.FontName = "Arial";
    try {
        dlg.ShowOpen();
        FAIL() << "no error raised";
    } catch (const VbError& e) {
        // The number is 0, so a caller has to catch the VbError itself; a test for a number other
        // than zero would miss the cancel.
        EXPECT_EQ(e.Number(), 0);
        EXPECT_EQ(e.Source(), "");
    }
    EXPECT_EQ(dlg.Filename, "");
    EXPECT_THROW(dlg.ShowColor(), VbError);
    EXPECT_EQ(dlg.RGBResult, 0x123456);
    EXPECT_THROW(dlg.ShowFont(), VbError);
    EXPECT_EQ(dlg.FontName, "Arial");
}

TEST(CdlgEx, ColourAndFontRoundTrip) {
    DialogAnswer colour;
    colour.accepted = true;
    // Red is the low byte of the colour, so this reads back as 255, and 0xFF0000 below is blue.
    colour.color = 0x0000FF;  // red
    DialogAnswer font;
    font.accepted = true;
    font.font = {"Times New Roman", 10, true, false, false, false, 0};
    Dialogs().Expect(DialogKind::Color, "", colour).Expect(DialogKind::Font, "", font);
    CdlgEx dlg;
    // The current colour goes into the dialog as its starting choice, and the answer then replaces
    // it.
    dlg.RGBResult = 0xFF0000;
    dlg.ShowColor();
    EXPECT_EQ(Dialogs().Shown().at(0).color, 0xFF0000u);
    EXPECT_EQ(dlg.RGBResult, 255);

    dlg.FontName = "Arial";
    dlg.FontSize = 9;
    dlg.FontCharset = 204;
    dlg.ShowFont();
    EXPECT_EQ(Dialogs().Shown().at(1).font.size, 9);
    EXPECT_EQ(dlg.FontName, "Times New Roman");
    EXPECT_EQ(dlg.LastResult, 15);  // the length of the face name
    EXPECT_EQ(dlg.FontSize, 10);
    EXPECT_TRUE(dlg.FontBold);
    EXPECT_FALSE(dlg.FontItalic);
    EXPECT_EQ(dlg.FontCharset, 204);  // kept
    // The font dialog leaves the 255 from the colour dialog in place.
    EXPECT_EQ(dlg.RGBResult, 255);
}

TEST(CdlgEx, FolderBrowserSetsInitDirAndIgnoresCancel) {
    DialogAnswer chosen = Files({"/media/menus"});
    // The script names only "Choose", and the full prompt "Choose a folder" still matches it.
    Dialogs().Expect(DialogKind::Folder, "Choose", chosen).Expect(DialogKind::Folder, "Choose", DialogAnswer{});
    CdlgEx dlg;
    dlg.DialogPrompt = "Choose a folder";
    dlg.CancelError = true;
    dlg.ShowFolder("/media");
    EXPECT_EQ(dlg.InitDir, "/media/menus");
    // Unlike the file, colour and font dialogs, the folder browser does not raise on a cancel,
    // even with CancelError set.
    EXPECT_NO_THROW(dlg.ShowFolder(""));
    EXPECT_EQ(dlg.InitDir, "/media/menus");
}

TEST(CdlgEx, IconSizeIsSixteenOrThirtyTwo) {
    CdlgEx dlg;
    EXPECT_EQ(dlg.IconSize(), 32);
    dlg.SetIconSize(24);
    EXPECT_EQ(dlg.IconSize(), 32);
    dlg.SetIconSize(16);
    EXPECT_EQ(dlg.IconSize(), 16);
}

TEST(CdlgEx, IconTakesTheChosenPictureAtTheIconSize) {
    const QString picture = TestProgramFolder() + "/logo.png";
    // Only the size matters here: 48 by 48 is neither icon size, so the picture has to be scaled
    // to 16.
    WriteTestPicture(picture, QImage(48, 48, QImage::Format_RGB32));
    // Two answers for three ShowIcon calls, as the last call must not open a dialog.
    Dialogs().Expect(DialogKind::OpenFile, "", Files({picture})).Expect(DialogKind::OpenFile, "", DialogAnswer{});
    CdlgEx dlg;
    dlg.Filename = "/usr/share/icons/app.ico";
    dlg.SetIconSize(16);
    dlg.ShowIcon();
    EXPECT_EQ(Dialogs().Shown().at(0).defaultText, "/usr/share/icons/app.ico");
    ASSERT_FALSE(dlg.hIcon.isNull());
    EXPECT_EQ(dlg.hIcon.availableSizes(), QList<QSize>{QSize(16, 16)});
    // The chosen picture goes into hIcon only; Filename keeps the path that was offered.
    EXPECT_EQ(dlg.Filename, "/usr/share/icons/app.ico");
    dlg.ShowIcon();  // cancelled: the icon stays
    EXPECT_FALSE(dlg.hIcon.isNull());
    dlg.Filename = "/usr/share/icons/";
    dlg.ShowIcon();  // a folder: no dialog
}

TEST(CdlgEx, HelpShowsTheContextPageOrTheContents) {
    CdlgEx dlg;
    dlg.HelpCommand = cdlHelpContext;
    dlg.HelpData = 7;
    Dialogs().ExpectMessage("The help pages were not found");
    dlg.ShowHelp();
    EXPECT_EQ(dlg.LastResult, 0);

    // Made only now, because the call above needs the help folder to be absent. Pages are named
    // after their context number.
    const QString folder = TestProgramFolder() + "/Orvelline.help";
    QDir().mkpath(folder);
    WriteTestFile(folder + "/0.html", "<html><title>Contents</title></html>");
    WriteTestFile(folder + "/7.html", "<html><title>Seven</title></html>");
    // Context 7 has its own page. Context 8 has none and falls back to 0.html, the contents.
    for (const auto& [context, title] : {std::pair{7, "Seven"}, std::pair{8, "Contents"}}) {
        dlg.HelpData = context;
        dlg.ShowHelp();
        EXPECT_EQ(dlg.LastResult, 1);
        ASSERT_NE(HelpWindow(), nullptr);
        EXPECT_EQ(HelpWindow()->documentTitle(), title);
    }
}

// The members that have nothing to act on here show nothing and change nothing.
TEST(CdlgEx, ActionRunsTheShowMemberOfItsNumber) {
    DialogAnswer colour;
    colour.accepted = true;
    colour.color = 255;
    // Three answers for the ten action numbers below, in the order the dialogs come up; the other
    // numbers open nothing.
    Dialogs()
        .Expect(DialogKind::Color, "", colour)
        .ExpectMessage("Orvelline\nAuthoring tool")
        .Expect(DialogKind::Folder, "", DialogAnswer{});
    CdlgEx dlg;
    dlg.AppName = "Orvelline";
    dlg.DialogPrompt = "Authoring tool";
    for (int action : {3, 7, 8, 9, 11, 12, 13, 14, 0, 99}) dlg.SetAction(action);
    EXPECT_EQ(dlg.RGBResult, 255);
    EXPECT_EQ(dlg.LastResult, 1);
    EXPECT_EQ(Dialogs().Shown().at(1).title, "About Orvelline");
    EXPECT_EQ(dlg.ShowFormat(3, 0, 0), cdlFormatCancelled);

    // Set only after the loop, so that no action in it can raise for a cancel.
    dlg.CancelError = true;
    EXPECT_THROW(dlg.SetAction(5), VbError) << "print setup is answered as a cancel";
    // The failed call also resets the 1 left by the loop.
    EXPECT_EQ(dlg.LastResult, 0);
}
