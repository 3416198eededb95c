// The title window's Create for 7 movies at 6 a page (2 pages), through the
// encoder programs as the default settings make menu videos, against the
// new-menu dialog making the same two pages' videos alone in the same run. The
// videos dominate: the rest of the creation (layout, page pictures, menus,
// buttons, highlights, actions, links) should cost under 0.3 of them.

#include "BenchSupport.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/Form1.h"
#include "platform/picturebox.h"
#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMovies = 7;

Form1* theForm = nullptr;  // made and destroyed by main, inside the application's life
frmPreviewMenu* theWindow = nullptr;

void CreateFileOf7MoviesOn2Pages(benchmark::State& state) {
    for (auto _ : state) {
        QString name = NewMenuVideoName("Titles");
        QStringList menus;
        theWindow->CreateFile(name, nullptr, &menus, false);
        if (menus.size() != 3) state.SkipWithError("no menus were made");
    }
}
BENCHMARK(CreateFileOf7MoviesOn2Pages)->Apply(MenuCreationRuns);

void CreateAviFromaPicOfTheSamePagesBaseline(benchmark::State& state) {
    QStringList pictures;
    for (int page = 1; page <= 2; ++page) {
        theWindow->SetPage(page);
        theWindow->Form_Resize();
        pictures << BenchFolder() + QString("/page%1.bmp").arg(page);
        theWindow->Editor->PicCon->Image().copy(0, 0, 720, 432).save(pictures.last(), "BMP");
    }
    theWindow->SetPage(1);
    MakeMenuVideosAlone(state, *theForm, pictures);
}
BENCHMARK(CreateAviFromaPicOfTheSamePagesBaseline)->Apply(MenuCreationRuns);

// A project of 7 titles, each with a movie of its own.
bool OpenProject() {
    MediaFixture movie;
    movie.frames = 2;
    QByteArray titles;
    for (int t = 1; t <= kMovies; ++t) {
        const QString name = QString("movie%1.avi").arg(t);
        if (!MakeAviFixture(BenchFolder() + "/" + name, movie)) return false;
        titles += QString(R"(<Title objectID="%1"><MediaSource objectID="%2" mediaType="featureAvi" location="%3"/>)"
                          R"(</Title>)")
                      .arg(10 * t)
                      .arg(10 * t + 1)
                      .arg(name)
                      .toUtf8();
    }
    return OpenBenchProject(titles, 100);
}

}  // namespace

int main(int argc, char** argv) {
    PrintAndAnswer answerOK;
    BenchApplication application(argc, argv, answerOK);
    MenuCreationBench bench(CLI_EXE, VIRTUALDUBMOD_EXE);
    Form1& form = bench.form;
    CopyDefaultButtonBorder(FRAMES_DIR);
    if (!OpenProject()) return 1;
    frmManyMovies& list = LoadManyMovies(form);
    for (int m = 0; m < kMovies; ++m) list.SetMovieFrame(m, 1);  // the movies have two frames
    frmPreviewMenu& window = LoadPreviewMenu(form);
    window.show();
    window.LoadImages();
    window.Option1_Click();  // 6 a page
    theForm = &form;
    theWindow = &window;
    const int result = RunBenchmarks(argc, argv);
    UnloadManyMovies();
    return result;
}
