#pragma once
// Movies with key frames where a test wants them, projects whose titles name
// them, and the chapter dialog as the user or a hidden caller works in it.

#include "mainwindow/OpenProjectFixture.h"
#include "media/frmChap.h"
#include "media/RawStreamFiles.h"
#include "platform/listview.h"
#include "project/TreeViewToXml.h"
#include "services/SharedState.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <set>

// A DIVX movie at 25 frames per second of frames video frames (key frames as
// listed), followed by one audio stream per audio name and one subtitle stream
// per subtitle name. Only the headers and the index are real: enough for stream
// lists and key-frame look-ups, nothing to play.
inline QString WriteChapterMovie(const QString& name, int frames, const std::set<int>& keyFrames,
                                 const QStringList& audioNames = {"Audio - en-US;01"},
                                 const QStringList& subtitleNames = {"Subtitle - ro-RO;02"},
                                 const QList<QByteArray>& otherTypes = {}) {
    std::vector<OdmlStream> streams{VideoStream(1, 25, "Video")};
    streams[0].length = uint32_t(frames);
    for (const QString& audio : audioNames) streams.push_back(OtherStream("auds", 48000, audio.toUtf8()));
    for (const QString& subtitle : subtitleNames) streams.push_back(VideoStream(1, 25, subtitle.toUtf8()));
    for (const QByteArray& type : otherTypes) streams.push_back(OtherStream(type, 1, "Text"));
    std::vector<OdmlChunk> chunks;  // one payload per stream, shared by its chunks
    std::vector<QByteArray> payloads;
    for (int frame = 0; frame < frames; ++frame) chunks.push_back({0, 0, keyFrames.count(frame) > 0});
    for (size_t s = 0; s < streams.size(); ++s) {
        if (s > 0) chunks.push_back({int(s), int(s), true});
        payloads.push_back("data");
        streams[s].chunkId =
            QByteArray::number(qulonglong(s)).rightJustified(2, '0') + (streams[s].type == "auds" ? "wb" : "dc");
    }
    const QString path = TestProgramFolder() + "/" + name;
    WriteTestFile(path, OpenDmlWriter::Write(streams, payloads, chunks, 40000, 1));
    return path;
}

// The movie of the worked example: 3000 frames, key frames at 0, 240, 980, 1700 and 2500.
inline QString WriteExampleMovie(const QString& name = "movie.avi") {
    return WriteChapterMovie(name, 3000, {0, 240, 980, 1700, 2500});
}

// Two old chapters of title 6 (40: 0-1499 "Old 1", 44: 1500-2999 "Old 2"),
// each announced by a comment, with the lookups of their names (41, 45).
inline QByteArray OldChapters() {
    return R"(<!-- -> Chapter 1 --><Chapter objectID="40" translationLookupID="41"><MediaTrack objectID="43")"
           R"( mediaSourceID="7" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="1499" type="video"/>)"
           R"(</Chapter><!-- -> Chapter 2 --><Chapter objectID="44" translationLookupID="45"><MediaTrack)"
           R"( objectID="47" mediaSourceID="7" sourceTrackID="none" trackID="00dc" startFrame="1500" endFrame="2999")"
           R"( type="video"/></Chapter>)";
}

// Options of the project below.
struct ChapterProjectParts {
    bool oldChapters = false;  // title 6 has OldChapters()
    QByteArray extraTitles;    // more titles in Media
    QByteArray menus;          // elements after Media
    bool withTable = true;     // false: no TranslationTable
};

// A project whose title 6 plays "movie.avi" with its own video and audio
// tracks (8, 9; the audio's lookup 10); NextObjectID is 13 once it is open,
// unless the parts bring higher objectIDs.
inline QByteArray ChapterProject(const ChapterProjectParts& parts = {}) {
    const auto lookup = [](int id, const char* language, const char* value) {
        return R"(<TranslationLookup objectID=")" + QByteArray::number(id) + R"("><Translation objectID=")" +
               QByteArray::number(id + 1) + R"(" languageCode=")" + language + R"(" value=")" + value +
               R"("/></TranslationLookup>)";
    };
    const QByteArray table =
        R"(<TranslationTable objectID="3">)" + lookup(4, "en", "Main Feature") + lookup(10, "en", "Audio - en-US;01") +
        (parts.oldChapters ? lookup(41, "en", "Old 1") + lookup(45, "en", "Old 2") : "") + R"(</TranslationTable>)";
    return R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)" +
           (parts.withTable ? table : QByteArray()) +
           R"(<Media objectID="2"><Title objectID="6" translationLookupID="4" defaultAudioTrack="01wb")"
           R"( defaultSubtitleTrack="none"><MediaSource objectID="7" mediaType="featureAvi" location="movie.avi"/>)"
           R"(<MediaTrack objectID="8" mediaSourceID="7" trackID="00dc" startFrame="0" endFrame="2999" type="video"/>)"
           R"(<MediaTrack objectID="9" mediaSourceID="7" trackID="01wb" languageCode="en" strn="Audio - en-US;01")"
           R"( translationLookupID="10" type="audio"/>)" +
           (parts.oldChapters ? OldChapters() : QByteArray()) + "</Title>" + parts.extraTitles +
           R"(<MenuTracks objectID="12"/></Media>)" + parts.menus + R"(</RidUZazadOdorezi>)";
}

// A title with its MediaSource and one chapter of one video track (IDs from id to id + 3).
inline QByteArray TitleWithChapter(int id, const QString& location, int end = 99) {
    const QByteArray n = QByteArray::number(id);
    return R"(<Title objectID=")" + n + R"("><MediaSource objectID=")" + QByteArray::number(id + 1) +
           R"(" mediaType="featureAvi" location=")" + location.toUtf8() +
           R"("/><!-- -> Chapter 1 --><Chapter objectID=")" + QByteArray::number(id + 2) +
           R"("><MediaTrack objectID=")" + QByteArray::number(id + 3) +
           R"(" trackID="00dc" startFrame="0" endFrame=")" + QByteArray::number(end) +
           R"(" type="video"/></Chapter></Title>)";
}

// A menu objectID whose buttons (from firstButton, each with its Action and
// PlayAction) play the listed chapters of title 6.
inline QByteArray MenuPlaying(int objectID, const QString& name, const QList<int>& chapters, int firstButton) {
    QByteArray buttons;
    int id = firstButton;
    for (int chapter : chapters) {
        buttons += R"(<ButtonMenu objectID=")" + QByteArray::number(id) + R"("><Action objectID=")" +
                   QByteArray::number(id + 1) + R"("><PlayAction objectID=")" + QByteArray::number(id + 2) +
                   R"(" titleID="6" mediaObjectID=")" + QByteArray::number(chapter) + R"("/></Action></ButtonMenu>)";
        id += 3;
    }
    return R"(<DivXMediaMenu objectID=")" + QByteArray::number(objectID) + R"(" menuName=")" + name.toUtf8() + R"(">)" +
           buttons + R"(</DivXMediaMenu>)";
}

// The next window shown is frmChap, in which act works as the user would.
inline void ExpectChapterDialog(const std::function<void(frmChap&)>& act) {
    Dialogs().ExpectWindow("frmChap", [act](QDialog& window) {
        auto* dialog = qobject_cast<frmChap*>(&window);
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Selects the title item and asks for count chapters, then presses OK.
inline std::function<void(frmChap&)> CountChapters(int item, const QString& count) {
    return [item, count](frmChap& dialog) {
        dialog.Combo1->setCurrentIndex(item);
        dialog.txtChapters->setText(count);
        dialog.Command2->click();
    };
}

// The start, end and name of each row of the dialog's chapter list.
inline QStringList ChapterRows(const frmChap& dialog) {
    QStringList rows;
    for (int r = 1; r <= dialog.ListView1->ItemCount(); ++r) {
        const QTreeWidgetItem* row = dialog.ListView1->Item(r);
        rows << row->text(0) + ":" + row->text(1) + "-" + row->text(2) + " " + row->text(3);
    }
    return rows;
}

// A project test whose project file and movies lie in the test's program folder.
class ChapterProjectTest : public OpenProjectTest {
protected:
    void OpenProject(const QByteArray& xml) {
        Project().NextObjectID = 0;
        Open(xml);
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    }

    static QString Xml(int objectID) { return TreeToXmlString(Element(objectID)); }
    static QString Value(int objectID, const QString& name) {
        return Project().GetPropertyInNode(Element(objectID), name);
    }

    // "key text image" of every node, for telling whether anything changed.
    static QStringList Outline() {
        QStringList lines;
        const TreeView& tree = Project().Tree();
        for (int i = 1; i <= tree.Count(); ++i)
            lines << tree.Item(i)->Key() + " " + tree.Item(i)->Text() + " " + tree.Item(i)->Image();
        return lines;
    }

    // Start and end frame of each chapter of a title, from their video tracks.
    static QStringList Ranges(int titleID) {
        QStringList ranges;
        for (const QString& id : Project().GetAllNodesInNode(Element(titleID), "Chapter"))
            for (const QString& track : Project().GetAllNodesInNode(Element(id.toInt()), "MediaTrack"))
                if (Value(track.toInt(), "type") == "video")
                    ranges << Value(track.toInt(), "startFrame") + "-" + Value(track.toInt(), "endFrame");
        return ranges;
    }

    // The chapter builder with the dialog shown, as the menu command runs it.
    bool CreateChaptersShown(bool firstTitleOnly = false, const QString& titleID = QString(), bool lockAll = true,
                             bool* allTitles = nullptr) {
        bool all = false, created = false;
        form->CreateChaps(true, firstTitleOnly, titleID, lockAll, all, created);
        if (allTitles) *allTitles = all;
        return created;
    }
};
