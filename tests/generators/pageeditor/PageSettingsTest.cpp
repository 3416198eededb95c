#include "generators/pageeditor/PageSettings.h"
#include "platform/profile.h"
#include "services/ProgramSettings.h"
#include "support/FileEvents.h"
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
    section.Write();
    EXPECT_EQ(events.Replaced(), 1);
    EXPECT_EQ(ReadTestFile(SettingsFilePath()), ReadTestFile(oneByOne));
}
