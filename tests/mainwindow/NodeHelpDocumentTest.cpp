#include "mainwindow/NodeHelpDocument.h"

#include "helpviewer/TextFormat.h"
#include "services/PropertyBag.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

struct Section {
    const char* name;
    int width;
    QStringList rows;
};

// Every element's section in document order: its width and its attribute rows.
const Section kSections[] = {
    {"RidUZazadOdorezi", 100, {"objectID", "version", "menuVersion", "startingMenuID", "defaultLanguage"}},
    {"LanguageMenus", 100, {"objectID", "languageCode", "startingMenuID", "rootMenuID"}},
    {"DivXMediaMenu",
     120,
     {"objectID", "backgroundVideoID", "backgroundAudioID", "startingMenuItemID", "enterAction", "exitAction",
      "menuType", "menuName"}},
    {"ButtonMenu",
     100,
     {"objectID", "overlayID", "upAction", "downAction", "leftAction", "rightAction", "selectAction"}},
    {"MenuRectangle", 100, {"objectID", "left", "top", "width", "height"}},
    {"Media", 100, {"objectID"}},
    {"MediaSource", 100, {"objectID", "mediaType", "location"}},
    {"MediaTrack",
     120,
     {"objectID", "mediaSourceID", "trackID", "startFrame", "endFrame", "languageCode", "strn", "translationLookupID",
      "type"}},
    {"Action", 100, {"objectID"}},
    {"SubtitleSelectAction", 120, {"objectID", "titleID", "trackID"}},
    {"AudioSelectAction", 120, {"objectID", "titleID", "trackID"}},
    {"PlayAction", 120, {"objectID", "titleID", "mediaObjectID"}},
    {"PlayFromCurrentOffset", 120, {"objectID", "titleID", "mediaObjectID"}},
    {"MenuTransitionAction", 120, {"objectID", "menuID"}},
    {"ButtonTransitionAction", 120, {"objectID", "buttonMenuID"}},
    {"MenuTracks", 100, {"objectID"}},
    {"Title", 120, {"objectID", "translationLookupID", "defaultAudioTrack", "defaultSubtitleTrack"}},
    {"Chapter", 120, {"objectID", "translationLookupID"}},
    {"TranslationTable", 100, {"objectID"}},
    {"TranslationLookup", 100, {"objectID"}},
    {"Translation", 100, {"objectID", "languageCode", "value"}},
};

const QString kAutomatic = "[b]Orvelline will handle this automatically.[/b]";

}  // namespace

TEST(NodeHelpDocument, HoldsOneSectionPerElementWithItsHeadingAndRows) {
    const QString& document = NodeHelpDocument();
    EXPECT_EQ(document.count("[b][s10]"), std::size(kSections));
    EXPECT_FALSE(document.contains(QRegularExpression("[^\r]\n"))) << "lines end in CR LF";
    qsizetype previous = -1;
    static const QRegularExpression row(R"(\[a(\d+)f\]<(\w+)> \[a100\])");
    for (const Section& expected : kSections) {
        SCOPED_TRACE(expected.name);
        const QString section = NodeHelpSection(expected.name);
        ASSERT_FALSE(section.isNull());
        EXPECT_TRUE(section.startsWith(QStringLiteral("[b][s10]%1[s8][/b]\r\n\r\n").arg(expected.name)));
        const qsizetype at = document.indexOf(section);
        EXPECT_GT(at, previous) << "in document order";
        previous = at;

        QStringList rows;
        for (const QRegularExpressionMatch& match : row.globalMatch(section)) {
            rows << match.captured(2);
            EXPECT_EQ(match.captured(1).toInt(), expected.width) << match.captured(2).toStdString();
        }
        EXPECT_EQ(rows, expected.rows);
        EXPECT_TRUE(section.contains(QStringLiteral("f]<objectID> [a100]The Object ID for this node\r\n[a0]")));
        EXPECT_EQ(section.count("\r\n[a0][a"), rows.size() - 1) << "each later row starts a line with [a0]";
        if (QString(expected.name) != "Action") {
            EXPECT_TRUE(section.endsWith("\r\n[a0]\r\n")) << "the last row closed, and not by the last tag";
        }
    }
}

TEST(NodeHelpDocument, SectionsCarryTheNotesThePartsAskFor) {
    EXPECT_TRUE(NodeHelpSection("RidUZazadOdorezi").contains(QString(".") + kHelpBoxPrefix + "\r\n[a100f]<objectID>"));
    EXPECT_EQ(NodeHelpDocument().count(kAutomatic), 3);
    EXPECT_TRUE(NodeHelpSection("DivXMediaMenu").contains("<backgroundVideoID> [a100]"));
    for (const char* row : {"<backgroundVideoID>", "<backgroundAudioID>", "<overlayID>"}) {
        const QString& document = NodeHelpDocument();
        const qsizetype at = document.indexOf(row);
        EXPECT_LT(document.indexOf(kAutomatic, at), document.indexOf("\r\n", at)) << row;
    }
    const QString action = NodeHelpSection("Action");
    EXPECT_TRUE(action.contains("[a0]\r\n[b][i]"));
    for (const char* kind : {"enter action", "exit action", "select action"}) EXPECT_TRUE(action.contains(kind));
}

TEST(NodeHelpDocument, SectionsAreFoundByTheElementNameFollowedByABracket) {
    const QString& document = NodeHelpDocument();
    EXPECT_TRUE(document.startsWith(NodeHelpSection("RidUZazadOdorezi")));
    EXPECT_TRUE(document.endsWith(NodeHelpSection("Translation")));
    EXPECT_EQ(NodeHelpSection("translationlookup"), NodeHelpSection("TranslationLookup"));
    EXPECT_TRUE(NodeHelpSection("TranslationLookup").startsWith("[b][s10]TranslationLookup["));
    EXPECT_TRUE(NodeHelpSection("PlayFromCurrentOffsetAction").isNull());
    EXPECT_TRUE(NodeHelpSection("Unknown").isNull());
}

// The first, a middle and the last section each show their rows in framed boxes,
// down to the last row: a box is drawn only when its closing tag comes.
TEST(NodeHelpDocument, EverySectionsLastRowIsFramed) {
    auto viewer = MakeShownWindow<TextFormat>(480, 600);
    viewer->ReadProperties(PropertyBag());
    const QColor frame(128, 128, 255);
    for (const char* name : {"RidUZazadOdorezi", "MediaTrack", "Translation"}) {
        SCOPED_TRACE(name);
        viewer->SetText(kHelpBoxPrefix + NodeHelpSection(name));
        SaveWindowPicture(*viewer, QStringLiteral("help_section_%1").arg(name));
        const QImage& image = viewer->PictureBox()->Surface().Image();
        int frameBottom = -1, textBottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(1, y) == frame) frameBottom = y;
            for (int x = 140; x < image.width() - 10; ++x)
                if (image.pixelColor(x, y).lightness() < 64) textBottom = y;
        }
        ASSERT_GT(textBottom, 0);
        EXPECT_GT(frameBottom, textBottom) << "the frame reaches below the last row's text";
    }
}
