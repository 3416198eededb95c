// The setup window's Create on a 720 x 432 page of 4 audio and 4 subtitle
// buttons (and "None"), through the encoder programs as the default settings make menu
// videos, against the new-menu dialog making the video alone from the same page
// picture in the same run. The video dominates: the rest of the creation (page
// picture, menu, buttons, overlays, actions, links) should cost under 0.3 of it.

#include "BenchSupport.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/setupmenu/SetupPagePicture.h"
#include "mainwindow/Form1.h"
#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>
#include <QComboBox>

namespace {

Form1* theForm = nullptr;  // made and destroyed by main, inside the application's life
frmSetup* theWindow = nullptr;

void CreateFileOf4AudioAnd4SubtitleButtons(benchmark::State& state) {
    for (auto _ : state) {
        QString name = NewMenuVideoName("setup");
        QString mainMenuID;
        if (theWindow->CreateFile(name, mainMenuID, false).isEmpty()) state.SkipWithError("no menu was made");
    }
}
BENCHMARK(CreateFileOf4AudioAnd4SubtitleButtons)->Apply(MenuCreationRuns);

void CreateAviFromaPicOfTheSamePageBaseline(benchmark::State& state) {
    const QString picture = BenchFolder() + "/page.bmp";
    SetupPagePicture(*theWindow).save(picture, "BMP");
    MakeMenuVideosAlone(state, *theForm, {picture});
}
BENCHMARK(CreateAviFromaPicOfTheSamePageBaseline)->Apply(MenuCreationRuns);

// A project of one title whose movie has 4 audio and 4 subtitle streams.
bool OpenProject() {
    MediaFixture movie;
    movie.frames = 2;
    movie.audioNames = {"Audio - en", "Audio - de", "Audio - fr", "Audio - it"};
    movie.subtitleNames = {"Subtitle - en", "Subtitle - de", "Subtitle - fr", "Subtitle - it"};
    return MakeAviFixture(BenchFolder() + "/movie.avi", movie) &&
           OpenBenchProject(R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi")"
                            R"( location="movie.avi"/></Title>)",
                            5);
}

}  // namespace

int main(int argc, char** argv) {
    PrintAndAnswer answerOK;
    BenchApplication application(argc, argv, answerOK);
    MenuCreationBench bench(CLI_EXE, VIRTUALDUBMOD_EXE);
    Form1& form = bench.form;
    if (!OpenProject()) return 1;
    frmSetup window(form);
    window.show();
    window.Combo1->setCurrentIndex(0);
    theForm = &form;
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
