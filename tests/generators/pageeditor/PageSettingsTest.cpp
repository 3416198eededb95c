#include "generators/pageeditor/PageSettings.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "platform/profile.h"
#include "services/ProgramSettings.h"
#include "support/FileEvents.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

// What a generator's defaults put reaches the settings file with one replace,
// at Write, and leaves the bytes that writing the keys one after another left,
// whatever else the file holds.
TEST(PageSection, WhatIsPutIsWrittenOnceWithTheBytesOfOneKeyAfterAnother) {
    const QByteArray start =
        "[TITLEMENU]\r\nfontname=Times\r\n\r\n[General]\r\nLang=German\r\n[TitleMenu]\r\nlate=1\r\njunk line\r\n";
    const QList<std::pair<QString, QString>> puts = {
        {"MenuName", "Titles "}, {"FontName", "Arial"}, {"FontSize", "9.75"}, {"TitlePicture", ""}};
    const QString oneByOne = TestProgramFolder() + "/one by one.ini";
    WriteTestFile(oneByOne, start);
    for (const auto& [key, value] : puts) WriteProfileEntry(oneByOne, "TitleMenu", key, value);

    WriteTestFile(SettingsFilePath(), start);
    FileEvents events(SettingsFilePath());
    PageSection section("TitleMenu");
    for (const auto& [key, value] : puts) section.Put(key, value);
    EXPECT_EQ(events.Replaced(), 0);
    EXPECT_EQ(ReadTestFile(SettingsFilePath()), start);
    section.Write(nullptr);
    EXPECT_EQ(events.Replaced(), 1);
    EXPECT_EQ(ReadTestFile(SettingsFilePath()), ReadTestFile(oneByOne));
}

// "Set these settings as default" on a settings file that cannot take them is
// told once, with the system's reason, in each generator window as the Options
// box tells its own; the file stays as it was.
TEST_F(PageEditorTest, DefaultsTheSettingsFileCannotTakeAreToldOnce) {
    CopyProgramData("frames");  // the picture buttons' border
    frmVisualMenuForChapters chapters(*form);
    frmPreviewMenu& titles = LoadPreviewMenu(*form);
    const std::function<void()> setAsDefault[] = {[&] { Window().mnuSetSettings_Click(); },
                                                  [&] { chapters.mnuSetSettings_Click(); },
                                                  [&] { titles.mnuSetSettings_Click(); }};
    // True when each window told the reason once and left the file as it was.
    const auto ToldOnceEach = [&](const QString& reason) {
        const QByteArray earlier = ReadTestFile(SettingsFilePath());
        const QString told = "The settings could not be written to\n" + SettingsFilePath() + "\n\n" + reason +
                             "\n\nThe windows opened later do not start with these settings.";
        bool asItMust = true;
        for (const std::function<void()>& click : setAsDefault) {
            const qsizetype shown = Dialogs().Shown().size();
            Dialogs().ExpectMessage(told);
            click();
            asItMust = asItMust && Dialogs().Shown().size() == shown + 1 && Dialogs().Shown().last().text == told &&
                       Dialogs().Shown().last().style == vbExclamation;
        }
        Dialogs().VerifyAllShown();
        return asItMust && ReadTestFile(SettingsFilePath()) == earlier;
    };
    ExpectWritesRefused(
        {WriteFault::ReadOnlyFile, WriteFault::FileSizeLimit, WriteFault::FullDisk, WriteFault::ReadOnlyFileSystem},
        SettingsFilePath(), "[TitleMenu]\nMenuName=Titles\n", 30, ToldOnceEach);
}
