/*
 * Writes small project texts as XML, loads them and compares the simple tree view built from them
 * with an expected text. The helpers nest: tracks go into chapters and titles, menus into language
 * menus, and ProjectXml joins these with the lookups into one document. Dump turns the resulting
 * tree into indented lines, so one string comparison covers text, keys, pictures and order. The
 * table tests load and build directly through Build, while the window test opens files on the form
 * and checks which steps rebuild the view. Both read the shared SimpleTree(), so a build has to
 * replace what the one before left there.
 */
#include "mainwindow/NewProject.h"
#include "project/SimpleView.h"
#include "ProjectTestSupport.h"
#include "ProjectWindowFixture.h"
#include "support/MediaFixtures.h"

namespace {

// Each pair is a translation's own objectID and its value. The languageCode is the same for them
// all, so several translations in one lookup differ by position, number and value alone. Values go
// in unescaped and must hold no quotes or mark-up.
QByteArray Lookup(int id, std::initializer_list<std::pair<int, const char*>> translations) {
    QByteArray text = "<TranslationLookup objectID=\"" + QByteArray::number(id) + "\">";
    for (const auto& [translation, value] : translations)
        text += "<Translation objectID=\"" + QByteArray::number(translation) + "\" languageCode=\"en\" value=\"" +
                value + "\"/>";
    return text + "</TranslationLookup>";
}

// The track points to its translation by the lookup's objectID. A number that no Lookup has, such
// as 99, makes a track without a translation.
QByteArray Track(int id, const char* type, int lookup) {
    return "<MediaTrack objectID=\"" + QByteArray::number(id) + "\" mediaSourceID=\"7\" trackID=\"01wb\"" +
           " translationLookupID=\"" + QByteArray::number(lookup) + "\" type=\"" + type + "\"/>";
}

// Has frames but no translationLookupID. The type can be given so that a case can write "VIDEO",
// which the view still takes as a video track, whereas "Audio" is not taken as an audio track.
QByteArray Video(int id, int start, int end, const char* type = "video") {
    return "<MediaTrack objectID=\"" + QByteArray::number(id) +
           "\" mediaSourceID=\"7\" trackID=\"00dc\" startFrame=\"" + QByteArray::number(start) + "\" endFrame=\"" +
           QByteArray::number(end) + "\" type=\"" + type + "\"/>";
}

QByteArray Chapter(int id, int lookup, const QByteArray& tracks) {
    return "<Chapter objectID=\"" + QByteArray::number(id) + "\" translationLookupID=\"" + QByteArray::number(lookup) +
           "\">" + tracks + "</Chapter>";
}

// A title; sourceId 0 leaves its MediaSource out.
QByteArray Title(int id, int lookup, int sourceId, const char* location, const QByteArray& children) {
    QByteArray text = "<Title objectID=\"" + QByteArray::number(id) + "\" translationLookupID=\"" +
                      QByteArray::number(lookup) + "\" defaultAudioTrack=\"none\" defaultSubtitleTrack=\"none\">";
    if (sourceId)
        text += "<MediaSource objectID=\"" + QByteArray::number(sourceId) + "\" mediaType=\"featureAvi\" location=\"" +
                location + "\"/>";
    return text + children + "</Title>";
}

QByteArray Menu(int id, const char* type, const char* name, std::initializer_list<int> buttons) {
    QByteArray text = "<DivXMediaMenu objectID=\"" + QByteArray::number(id) +
                      "\" backgroundVideoID=\"none\" backgroundAudioID=\"none\" menuType=\"" + type + "\" menuName=\"" +
                      name + "\" exitAction=\"none\">";
    // Each button uses two objectIDs, its own and the next one for its rectangle, so callers leave
    // gaps: {23, 25} takes 23 to 26.
    for (int button : buttons)
        text += "<ButtonMenu objectID=\"" + QByteArray::number(button) + "\" overlayID=\"none\" selectAction=\"\">" +
                "<MenuRectangle objectID=\"" + QByteArray::number(button + 1) +
                "\" left=\"0\" top=\"0\" width=\"10\" height=\"10\"/></ButtonMenu>";
    return text + "</DivXMediaMenu>";
}

QByteArray LanguageMenus(int id, const char* code, const QByteArray& menus) {
    return "<LanguageMenus objectID=\"" + QByteArray::number(id) + "\" languageCode=\"" + code +
           "\" startingMenuID=\"none\" rootMenuID=\"none\">" + menus + "</LanguageMenus>";
}

// A project; media empty leaves the Media element out.
QByteArray ProjectXml(const QByteArray& lookups, const QByteArray& media, const QByteArray& languageMenus) {
    // The numbers 1, 2 and 3 belong to the root, Media and the TranslationTable. Callers number
    // their elements from 4, since a project with a duplicate objectID is not loaded.
    QByteArray text =
        "<RidUZazadOdorezi menuVersion=\"1\" objectID=\"1\" defaultMenuLanguage=\"en\" version=\"1.0\">"
        "<TranslationTable objectID=\"3\">" +
        lookups + "</TranslationTable>";
    if (!media.isEmpty()) text += "<Media objectID=\"2\">" + media + "</Media>";
    return text + languageMenus + "</RidUZazadOdorezi>";
}

// The example: a title with two chapters, an audio and a subtitle track, and one
// language menu with one menu of two buttons.
QByteArray ExampleProject() {
    // These are the title's own tracks. The chapters need tracks with numbers of their own (15, 16
    // and 19, 20), as objectIDs must be unique, but they may point to the same lookups 9 and 30.
    const QByteArray tracks = Track(11, "audio", 9) + Track(12, "subtitle", 30);
    return ProjectXml(
        Lookup(4, {{5, "Main Feature"}}) + Lookup(9, {{10, "English"}}) + Lookup(30, {{31, "Deutsch"}}) +
            Lookup(40, {{41, "Opening"}}) + Lookup(42, {{43, "Ending"}}),
        Title(6, 4, 7, "C:\\movies\\film.avi",
              Video(8, 0, 999) + tracks +
                  Chapter(13, 40, Video(14, 0, 499) + Track(15, "audio", 9) + Track(16, "subtitle", 30)) +
                  Chapter(17, 42, Video(18, 500, 999) + Track(19, "audio", 9) + Track(20, "subtitle", 30))),
        LanguageMenus(21, "en", Menu(22, "title", "Main", {23, 25})));
}

// The subtree below node, one line per node: indentation, text, [key] and (image).
QString Dump(const TreeNode* node, int depth = 0) {
    QString text;
    // Goes through the node and its later siblings, with a recursive call for the children of
    // each. A null node gives an empty text, which ends the recursion at a leaf and also covers an
    // empty tree.
    for (; node; node = node->Next()) {
        text += QString(depth * 2, ' ') + node->Text();
        if (!node->Key().isEmpty()) text += " [" + node->Key() + "]";
        text += " (" + node->Image() + ")\n";
        text += Dump(node->Child(), depth + 1);
    }
    return text;
}

QString DumpView() { return Dump(SimpleTree().Count() ? SimpleTree().Item(1) : nullptr); }

// The children of the view's first title.
QString DumpFirstTitle() {
    // A missing Titles node or title gives an empty text, so the comparison fails instead of the
    // test crashing. The dump starts at depth 0, which is why the expected lines of a title's
    // children are not indented.
    const TreeNode* titles = SimpleTree().Find("titles");
    const TreeNode* title = titles ? titles->Child() : nullptr;
    return title ? Dump(title->Child()) : QString();
}

// A key is "k" and the objectID of the element the line comes from, which is not always the one it
// stands under: the description has k5 from its Translation, and startFrame has k14 from the
// chapter's video track. The lines for location, tracks and endFrame have no key.
const char* const kExampleView =
    "RidUZazadOdorezi (divx)\n"
    "  Titles [titles] (media)\n"
    "    Title film.avi [k6] (media)\n"
    "      location = C:\\movies\\film.avi (prop)\n"
    "      description = Main Feature [k5] (prop)\n"
    "      Audio 1 = English (prop)\n"
    "      Subtitle 1 = Deutsch (prop)\n"
    "      Chapters (chapter)\n"
    "        Chapter Opening [k13] (chapter)\n"
    "          startFrame = 0 [k14] (prop)\n"
    "          endFrame = 499 (prop)\n"
    "        Chapter Ending [k17] (chapter)\n"
    "          startFrame = 500 [k18] (prop)\n"
    "          endFrame = 999 (prop)\n"
    "  Menus (en) [k21] (menu)\n"
    "    Menu Main (22) [k22] (menu)\n"
    "      Button 23 [k23] (button)\n"
    "      Button 25 [k25] (button)\n";

}  // namespace

struct ViewCase {
    const char* what;
    QByteArray project;
    const char* view;
};

class SimpleViewTest : public ProjectTest {
protected:
    // ASSERT_TRUE can only be used in a void function, and when it fails it leaves Build but not
    // the calling test.
    static void Build(const QByteArray& xml) {
        ASSERT_TRUE(OpenText(xml));
        BuildSimpleView(Project().Tree(), SimpleTree());
    }

    // The view of each project, or the part of it that dump shows.
    template <size_t N>
    static void ExpectEach(const ViewCase (&cases)[N], QString (*dump)()) {
        for (const ViewCase& c : cases) {
            SCOPED_TRACE(c.what);
            Build(c.project);
            EXPECT_EQ(dump(), c.view);
        }
    }
};

TEST_F(SimpleViewTest, ExampleInDisplayOrderAndNothingExpandedOrSelected) {
    Build(ExampleProject());
    EXPECT_EQ(DumpView(), kExampleView);
    for (int i = 1; i <= SimpleTree().Count(); ++i) EXPECT_FALSE(SimpleTree().Item(i)->Expanded()) << i;
    EXPECT_EQ(SimpleTree().SelectedItem(), nullptr);
}

TEST_F(SimpleViewTest, TitlesAndTheirTracks) {
    const QByteArray lookups = Lookup(4, {{5, "Main"}}) + Lookup(9, {{10, "English"}, {50, "Englisch"}}) +
                               Lookup(30, {{31, "Deutsch"}}) + Lookup(40, {{41, "Intro"}});
    const auto media = [&lookups](const QByteArray& titles) { return ProjectXml(lookups, titles, {}); };
    // In the second case tracks 11, 13 and 14 become Audio 1 to 3 while track 12 between them is
    // Subtitle 1, so each kind has its own counter. In the third, tracks 11 to 13 are passed over
    // without using up a number, and track 14 is Audio 1. In the last, the title's own subtitle
    // track 11 and the second chapter's track 17 do not show; chapter 12 takes its frames from
    // video 14 and not 15, and chapter 16 has no video, so no frame lines.
    const ViewCase cases[] = {
        // the first title's children
        {"without chapters the title's own tracks follow the description; the last translation shows",
         media(Title(6, 4, 7, "film.avi", Track(11, "audio", 9) + Track(12, "subtitle", 30))),
         "location = film.avi (prop)\n"
         "description = Main [k5] (prop)\n"
         "Audio 1 = Englisch (prop)\n"
         "Subtitle 1 = Deutsch (prop)\n"},
        {"three audio and one subtitle track numbered per kind in track order",
         media(
             Title(6, 4, 7, "film.avi",
                   Track(11, "audio", 9) + Track(12, "subtitle", 30) + Track(13, "audio", 30) + Track(14, "audio", 9))),
         "location = film.avi (prop)\n"
         "description = Main [k5] (prop)\n"
         "Audio 1 = Englisch (prop)\n"
         "Subtitle 1 = Deutsch (prop)\n"
         "Audio 2 = Deutsch (prop)\n"
         "Audio 3 = Englisch (prop)\n"},
        {"Audio with a capital, a track without translation and another type are not listed or numbered",
         media(Title(6, 4, 7, "film.avi",
                     Track(11, "Audio", 9) + Track(12, "audio", 99) + Track(13, "other", 9) + Track(14, "audio", 9))),
         "location = film.avi (prop)\n"
         "description = Main [k5] (prop)\n"
         "Audio 1 = Englisch (prop)\n"},
        {"a title without its translation has no description",
         media(Title(6, 99, 7, "film.avi", Track(11, "audio", 9))),
         "location = film.avi (prop)\n"
         "Audio 1 = Englisch (prop)\n"},
        {"with chapters the first chapter's tracks stand before Chapters; frames of the first video track",
         media(Title(6, 4, 7, "film.avi",
                     Track(11, "subtitle", 30) +
                         Chapter(12, 40, Track(13, "audio", 9) + Video(14, 5, 9, "VIDEO") + Video(15, 1, 2)) +
                         Chapter(16, 99, Track(17, "subtitle", 30)))),
         "location = film.avi (prop)\n"
         "description = Main [k5] (prop)\n"
         "Audio 1 = Englisch (prop)\n"
         "Chapters (chapter)\n"
         "  Chapter Intro [k12] (chapter)\n"
         "    startFrame = 5 [k14] (prop)\n"
         "    endFrame = 9 (prop)\n"
         "  Chapter  [k16] (chapter)\n"},
    };
    ExpectEach(cases, DumpFirstTitle);
}

TEST_F(SimpleViewTest, WholeViewEdgeCases) {
    const QByteArray lookups = Lookup(4, {{5, "Main"}});
    // The location stays whole while the title's name is what follows its last separator. Where
    // two titles share lookup 4, the first description has the key k5 and the second has none,
    // because a key can stand only once in a tree.
    const ViewCase cases[] = {
        {"no language menus: Titles only", ProjectXml(lookups, Title(6, 4, 7, "a/b\\film.avi", {}), {}),
         "RidUZazadOdorezi (divx)\n"
         "  Titles [titles] (media)\n"
         "    Title film.avi [k6] (media)\n"
         "      location = a/b\\film.avi (prop)\n"
         "      description = Main [k5] (prop)\n"},
        {"no Media: an empty Titles and the menus; menuType stands in for an empty name, two blanks without either",
         ProjectXml(lookups, {},
                    LanguageMenus(10, "de", Menu(11, "chapter", "", {12}) + Menu(14, "", "", {})) +
                        LanguageMenus(15, "fr", {})),
         "RidUZazadOdorezi (divx)\n"
         "  Titles [titles] (media)\n"
         "  Menus (de) [k10] (menu)\n"
         "    Menu chapter (11) [k11] (menu)\n"
         "      Button 12 [k12] (button)\n"
         "    Menu  (14) [k14] (menu)\n"
         "  Menus (fr) [k15] (menu)\n"},
        {"a title without MediaSource is left out and the next keeps its place; two titles sharing a lookup",
         ProjectXml(lookups, Title(6, 4, 0, "", {}) + Title(8, 4, 9, "one.avi", {}) + Title(20, 4, 21, "two.avi", {}),
                    {}),
         "RidUZazadOdorezi (divx)\n"
         "  Titles [titles] (media)\n"
         "    Title one.avi [k8] (media)\n"
         "      location = one.avi (prop)\n"
         "      description = Main [k5] (prop)\n"
         "    Title two.avi [k20] (media)\n"
         "      location = two.avi (prop)\n"
         "      description = Main (prop)\n"},
    };
    ExpectEach(cases, DumpView);
}

class SimpleViewWindowTest : public ProjectWindowTest {};

TEST_F(SimpleViewWindowTest, BuiltByOpeningReplacedByTheNextAndKeptAfterNewAndClosing) {
    // The control shows the same tree that DumpView reads, so the dumps below are what the window
    // displays.
    EXPECT_EQ(form->tv2()->Tree(), &SimpleTree());
    OpenFile(*form, WriteProject("example.xml", ExampleProject()));
    EXPECT_EQ(DumpView(), kExampleView);

    OpenFile(*form, WriteProject("small.xml", ProjectXml(Lookup(4, {{5, "Main"}}), {},
                                                         LanguageMenus(10, "de", Menu(11, "", "X", {})))));
    const QString second =
        "RidUZazadOdorezi (divx)\n"
        "  Titles [titles] (media)\n"
        "  Menus (de) [k10] (menu)\n"
        "    Menu X (11) [k11] (menu)\n";
    EXPECT_EQ(DumpView(), second);

    // A file that does not load leaves the view as it was.
    Dialogs().ExpectMessage(QString());
    // The root element is not closed, so parsing fails before there is a project to build a view
    // from.
    OpenFile(*form, WriteProject("broken.xml", "<RidUZazadOdorezi>"));
    EXPECT_EQ(DumpView(), second);

    QString titleID;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/new.avi", MediaFixture()));
    // A new project comes from a real AVI file, so the fixture is written first. Its title gets
    // objectID 6, yet the view still shows the project opened before.
    ASSERT_TRUE(CreateNewFile(*form, TestProgramFolder() + "/new.avi", QString(), titleID, false));
    EXPECT_EQ(titleID, "6");
    EXPECT_EQ(DumpView(), second);

    Shared().FileChanged = false;
    ASSERT_TRUE(CloseOpenFile(*form));
    // Closing empties the project's tree but not the simple view, so the two no longer match until
    // the next file is opened.
    EXPECT_EQ(Project().Tree().Count(), 0);
    EXPECT_EQ(DumpView(), second);
}
