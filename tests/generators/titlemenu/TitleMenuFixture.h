#pragma once
// A started main window with a project of test-made movies, listed in the
// several-movies dialog, and the program's title-menu window filled from them.

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "services/SharedState.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <QFile>

class TitleMenuTest : public PageEditorTest {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the default frame picture
    }

    // A project of count movies "movie1.avi" ... of numbered frames, listed
    // in the several-movies dialog; movie k's button shows frame k.
    void ListMovies(int count) {
        MediaFixture fixture;
        fixture.frames = 16;
        fixture.keyInterval = 4;
        fixture.numberedFrames = true;
        const QString first = TestProgramFolder() + "/movie1.avi";
        EndTestUnless(MakeAviFixture(first, fixture), "movie1.avi was not made");
        QByteArray titles;
        for (int k = 1; k <= count; ++k) {
            const QString name = QString("movie%1.avi").arg(k);
            if (k > 1) QFile::copy(first, TestProgramFolder() + "/" + name);
            titles += QString(R"(<Title objectID="%1"><MediaSource objectID="%2" location="%3"/></Title>)")
                          .arg(100 + 2 * k)
                          .arg(101 + 2 * k)
                          .arg(name)
                          .toUtf8();
        }
        Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)" + titles + "</Media></RidUZazadOdorezi>");
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
        frmManyMovies& dialog = LoadManyMovies(*form);
        for (int k = 0; k < count; ++k) dialog.SetMovieFrame(k, (k + 1) % 16);
    }

    frmPreviewMenu& Window() {
        frmPreviewMenu& window = LoadPreviewMenu(*form);
        if (window.isHidden()) {
            window.show();
            ProcessPendingEvents();
        }
        return window;
    }
    // The movies listed, loaded into the window.
    frmPreviewMenu& Filled(int count) {
        ListMovies(count);
        Window().LoadImages();
        return Window();
    }
    PictureBox& TitlePage() { return *Window().Editor->PicCon; }
    QRgb TitlePixel(int x, int y) { return TitlePage().Image().pixel(x, y) & 0xFFFFFF; }
    void TitlePointerAt(int x, int y) { Pointer().position = TitlePage().mapToGlobal(QPoint(x, y)); }

    // The buttons shown, by number.
    QList<int> ShownButtons() {
        QList<int> shown;
        for (int i = 1; i < Window().Label4.size(); ++i)
            if (!Window().Label4[i]->isHidden()) shown << i;
        return shown;
    }
};
