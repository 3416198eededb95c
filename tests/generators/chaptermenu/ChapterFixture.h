#pragma once
// A started main window and a chapter-menu window on a project made at test
// time: title 3 of ten chapters (names from translations, one chapter without a
// video track, one with its audio track first), title 20 of three chapters, a
// title without media source, title 30 without chapters and title 40 of
// fourteen chapters, all on one movie of numbered frames.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "services/SharedState.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <QComboBox>

class ChapterTest : public PageEditorTest {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the default border picture
    }

    // The start frame of chapter i of the first title.
    static int StartOf(int i) { return (i - 1) * 5; }

    static QString VideoTrack(int id, int start) {
        return QString(R"(<MediaTrack objectID="%1" mediaSourceID="4" trackID="00dc" startFrame="%2" type="video"/>)")
            .arg(id)
            .arg(start);
    }

    void OpenChapterProject(int width = 320, int height = 240) {
        MediaFixture movie;
        movie.width = width;
        movie.height = height;
        movie.frames = 60;
        movie.keyInterval = 10;
        movie.numberedFrames = true;
        EndTestUnless(MakeAviFixture(TestProgramFolder() + "/movie.avi", movie), "movie.avi was not made");
        QString first;
        const char* lookups[5] = {"90", "91", "92", "93", "none"};
        for (int i = 1; i <= 10; ++i) {
            const int id = 100 + i * 10;
            const QString lookup = i <= 5 ? lookups[i - 1] : "none";
            first += QString(R"(<Chapter objectID="%1" translationLookupID="%2">)").arg(id).arg(lookup);
            if (i == 6) first += R"(<MediaTrack objectID="500" mediaSourceID="4" trackID="01wb" type="audio"/>)";
            if (i != 7) first += VideoTrack(id + 1, StartOf(i)) + VideoTrack(id + 2, 59);
            first += "</Chapter>";
        }
        QString second;
        for (int i = 1; i <= 3; ++i)
            second += QString(R"(<Chapter objectID="%1">)").arg(300 + i) + VideoTrack(310 + i, 40 + i) + "</Chapter>";
        QString fourteen;
        for (int i = 1; i <= 14; ++i)
            fourteen += QString(R"(<Chapter objectID="%1">)").arg(600 + i) + VideoTrack(620 + i, i) + "</Chapter>";
        Open(
            (R"(<RidUZazadOdorezi objectID="1"><TranslationTable objectID="2">)"
             R"(<TranslationLookup objectID="90"><Translation objectID="95" languageCode="fr" value="Début"/>)"
             R"(<Translation objectID="96" languageCode="en" value=" Intro "/></TranslationLookup>)"
             R"(<TranslationLookup objectID="91"><Translation objectID="97" languageCode="en" value="3"/></TranslationLookup>)"
             R"(<TranslationLookup objectID="92"><Translation objectID="98" languageCode="en" value="007"/></TranslationLookup>)"
             R"(<TranslationLookup objectID="93"><Translation objectID="99" languageCode="en" value=""/></TranslationLookup>)"
             R"(</TranslationTable><Media objectID="7">)"
             R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/>)" +
             first +
             R"(</Title><Title objectID="20"><MediaSource objectID="21" mediaType="featureAvi" location="movie.avi"/>)" +
             second +
             R"(</Title><Title objectID="5"/>)"
             R"(<Title objectID="30"><MediaSource objectID="31" mediaType="featureAvi" location="movie.avi"/></Title>)"
             R"(<Title objectID="40"><MediaSource objectID="41" mediaType="featureAvi" location="movie.avi"/>)" +
             fourteen + R"(</Title></Media></RidUZazadOdorezi>)")
                .toUtf8());
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    }

    frmVisualMenuForChapters& Chapters() {
        if (!chapters_) {
            chapters_ = std::make_unique<frmVisualMenuForChapters>(*form);
            chapters_->show();
            ProcessPendingEvents();
        }
        return *chapters_;
    }
    PageEditor& ChapterEditor() { return *Chapters().Editor; }
    PictureBox& ChapterPage() { return *Chapters().Editor->PicCon; }

    // Chooses a title of the list and waits for every thumbnail.
    void ChooseTitle(int entry) {
        Chapters().Combo1->setCurrentIndex(entry);
        Chapters().CompleteThumbnails();
    }
    // The frame number a chapter's thumbnail shows; -1 for none.
    int ThumbnailOf(int i) {
        const QImage& frame = Chapters().Chapters[i].Frame;
        return frame.isNull() ? -1 : FrameNumberOf(frame);
    }
    QStringList ShownCaptions() {
        QStringList captions;
        for (int i = 1; i <= Chapters().NumOfChapters; ++i)
            if (!Chapters().lbl[i]->isHidden()) captions << Chapters().Chapters[i].Caption;
        return captions;
    }
    QRgb PagePixel(int x, int y) { return ChapterPage().Image().pixel(x, y) & 0xFFFFFF; }
    // The page's background one colour (as stored: blue·65536 + green·256 + red): a gradient of equal corners.
    void FlatBackground(int32_t colour) {
        PageBackground& background = ChapterEditor().Page.Background;
        background.BackgroundPicture.clear();
        background.ColorTopLeft = background.ColorTopRight = background.ColorBottomLeft = background.ColorBottomRight =
            colour;
    }

    void ChapterPointerAt(int x, int y) { Pointer().position = ChapterPage().mapToGlobal(QPoint(x, y)); }
    void CloseChapters() { chapters_.reset(); }

private:
    std::unique_ptr<frmVisualMenuForChapters> chapters_;
};
