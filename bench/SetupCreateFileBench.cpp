// The setup window's Create on a 720 x 432 page of 4 audio and 4 subtitle
// buttons (and "None"), through the encoder programs as the default settings make menu
// videos, against the new-menu dialog making the video alone from the same page
// picture in the same run. The video dominates: the rest of the creation (page
// picture, menu, buttons, overlays, actions, links) should cost under 0.3 of it.

#include "BenchSupport.h"
#include "divxbuild/frmNewMenu.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/setupmenu/SetupPagePicture.h"
#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/pointer.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>
#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

Form1* theForm = nullptr;  // made and destroyed by main, inside the application's life
frmSetup* theWindow = nullptr;

void CreateFileOf4AudioAnd4SubtitleButtons(benchmark::State& state) {
    for (auto _ : state) {
        QString name = BenchFolder() + "/setup";
        QString mainMenuID;
        if (theWindow->CreateFile(name, mainMenuID, false).isEmpty()) state.SkipWithError("no menu was made");
    }
}
BENCHMARK(CreateFileOf4AudioAnd4SubtitleButtons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void CreateAviFromaPicOfTheSamePageBaseline(benchmark::State& state) {
    const QString picture = BenchFolder() + "/page.bmp";
    SetupPagePicture(*theWindow).save(picture, "BMP");
    for (auto _ : state)
        if (!theForm->FreshNewMenuDialog().CreateAviFromaPic(picture, BenchFolder() + "/alone", QString()))
            state.SkipWithError("no video was made");
}
BENCHMARK(CreateAviFromaPicOfTheSamePageBaseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A project of one title whose movie has 4 audio and 4 subtitle streams.
bool OpenProject() {
    MediaFixture movie;
    movie.frames = 2;
    movie.audioNames = {"Audio - en", "Audio - de", "Audio - fr", "Audio - it"};
    movie.subtitleNames = {"Subtitle - en", "Subtitle - de", "Subtitle - fr", "Subtitle - it"};
    const QString project = BenchFolder() + "/project.xml";
    QFile file(project);
    if (!MakeAviFixture(BenchFolder() + "/movie.avi", movie) || !file.open(QIODevice::WriteOnly)) return false;
    file.write(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><Title objectID="3">)"
               R"(<MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/></Title></Media>)"
               R"(</RidUZazadOdorezi>)");
    file.close();
    Shared().ProjectPath = project;
    Shared().ProjectFPS = 25;
    Project().NextObjectID = 5;
    return LoadXmlFileToTree(project, Project().Tree());
}

// Answers every dialog with OK and prints the message, which a run should show none of.
class PrintAndAnswerOK : public DialogResponder {
    DialogAnswer Answer(const DialogRequest& request) override {
        fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
        DialogAnswer answer;
        answer.accepted = true;
        answer.button = vbOK;
        return answer;
    }
};

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    TestPointer pointer;
    SetTestPointer(&pointer);
    PrintAndAnswerOK answerOK;
    SetDialogResponder(&answerOK);
    SetAppPathForTests(BenchFolder());
    QDir(BenchFolder()).mkpath("tmp");
    Form1 form;  // reads the settings
    Settings().cliPath = CLI_EXE;
    Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
    if (!OpenProject()) return 1;
    frmSetup window(form);
    window.show();
    window.Combo1->setCurrentIndex(0);
    theForm = &form;
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
