/*
 * Checks how a stream's name yields a language, how the project's translation table is found or
 * created, and how list rows become default-track choices. The table tests need a loaded project,
 * because a new table takes its ID from NextObjectID, which loading sets and creation moves on.
 * The track tests fill two combo boxes from one list and read the selected entry back as an ID
 * made of the stream's row number and a suffix.
 */
#include "media/TitleElements.h"
#include "media/TranslationTable.h"
#include "NewTitleSupport.h"
#include "project/ElementNodes.h"
#include "project/ProjectTestSupport.h"
#include "services/ProgramSettings.h"

// If a semicolon follows, the first two letters after the dash are enough: "Audio - en-US;02"
// gives en. Without one they have to be the whole rest, so "Audio - de" gives de, but "Audio -
// en-US" the default.
TEST(LanguageFromStreamName, TwoLettersAfterTheFirstDashOrTheDefaultLanguage) {
    Settings().defLang = "xx";  // tells the default apart from a language read from the name
    const struct {
        const char* name;
        const char* language;
    } cases[] = {
        {"Audio - en-US;02", "en"},
        {"Subtitle - ro-RO;02", "ro"},
        {"Audio - de", "de"},
        {"Audio - en-US", "xx"},
        {"Audio", "xx"},
        {"Audio - en; stereo", "en"},
        {"English", "xx"},
        {"Audio - eng", "xx"},
        {"Audio - en - stereo", "xx"},
        {"Audio - en - x; y", "en"},
        {"Audio - en-US;MO", "en"},
        {"Audio - de - 5.1", "xx"},
        {"Audio - english", "xx"},
        {"Audio - fr-FR;01", "fr"},
        {"Video - en-US;MO", "en"},
        {"", "xx"},
        {"-", "xx"},
        {"Audio -;en", "xx"},
        {"Audio - ñá;01", "ñá"},
    };
    // Decoded as UTF-8, so that "ñá" counts as two letters and not as four bytes.
    for (const auto& c : cases) EXPECT_EQ(LanguageFromStreamName(QString::fromUtf8(c.name)), c.language) << c.name;
}

using TranslationTableTest = ProjectTest;

TEST_F(TranslationTableTest, GetOrCreateTransNodeFindsTheFirstTableOrAddsOneWithTheNextID) {
    Project().NextObjectID = 40;
    EXPECT_EQ(GetOrCreateTransNode(), nullptr) << "no project";
    EXPECT_EQ(Project().NextObjectID, 40);

    ASSERT_TRUE(
        OpenText("<RidUZazadOdorezi objectID=\"1\"><Media objectID=\"2\"/>"
                 "<translationTABLE objectID=\"3\"/><TranslationTable objectID=\"4\"/></RidUZazadOdorezi>"));
    EXPECT_EQ(GetOrCreateTransNode(), Tree().Item("k3")) << "the first, in any case";

    // Zeroed so that the 3 below, one past the IDs 1 and 2, can only come from loading.
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText("<RidUZazadOdorezi objectID=\"1\"><Media objectID=\"2\"/></RidUZazadOdorezi>"));
    ASSERT_EQ(Project().NextObjectID, 3);
    TreeNode* table = GetOrCreateTransNode();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, ProjectRoot()->LastChild());
    EXPECT_EQ(table->Key(), "k3");
    EXPECT_EQ(table->Text(), "TranslationTable");
    EXPECT_EQ(table->Image(), "transtable");
    ASSERT_EQ(table->Children(), 1);
    EXPECT_EQ(table->Child()->Text(), "objectID = 3");
    EXPECT_EQ(table->Child()->Image(), "objectid");
    EXPECT_EQ(Project().NextObjectID, 4);
    EXPECT_EQ(GetOrCreateTransNode(), table);
    EXPECT_EQ(Project().NextObjectID, 4);
}

TEST(DefaultTrackChoices, AudioAndSubtitleRowsWithTheirStreamIndex) {
    ListView list;
    for (const auto& [kind, name] : {std::pair{"Video", "Main"},
                                     {"Audio", "Audio - en"},
                                     {"Subtitle", "Subs"},
                                     {"Unknown", "Notes"},
                                     {"audio", "Audio - de"}})
        list.AddItem(kind)->setText(1, name);
    QComboBox audio, subtitles;
    audio.addItem("left over");
    // Rows count from 0 over all kinds, so the video row takes 0 and the unknown one 3, which puts
    // "audio" at 4. The case of the kind does not matter.
    AddAudioSubtitleToComboFromListView(list, audio, subtitles);
    EXPECT_EQ(Entries(audio), (QStringList{"<none>", "Audio - en | 1", "Audio - de | 4"}));
    EXPECT_EQ(Entries(subtitles), (QStringList{"<none>", "Subs | 2"}));
    EXPECT_EQ(audio.currentIndex(), 1) << "the first track is the default";
    EXPECT_EQ(subtitles.currentIndex(), 1);
    // The row number is padded to two digits before the suffix.
    EXPECT_EQ(ChosenDefaultTrack(audio, "wb"), "01wb");
    audio.setCurrentIndex(2);
    EXPECT_EQ(ChosenDefaultTrack(audio, "wb"), "04wb");
    audio.setCurrentIndex(0);
    EXPECT_EQ(ChosenDefaultTrack(audio, "wb"), "none");

    list.clear();
    list.AddItem("Video");
    AddAudioSubtitleToComboFromListView(list, audio, subtitles);
    EXPECT_EQ(Entries(audio), QStringList{"<none>"});
    EXPECT_EQ(audio.currentIndex(), 0);
    EXPECT_EQ(ChosenDefaultTrack(subtitles, "sb"), "none");
    // An empty box has no current entry, which is told apart from choosing the entry for no track.
    EXPECT_EQ(ChosenDefaultTrack(QComboBox(), "sb"), std::nullopt) << "nothing chosen";
}
