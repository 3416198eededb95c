// The new-project wizard on two 720 x 576 movies with a title menu, a chapter
// menu and a setup menu for each (still menus, through the encoder programs as
// the default settings make menu videos): Create, from the preview page to the
// Finish page, against the new-menu dialog making the same five pages' videos
// alone in the same run (the wizard's own share should be under 0.3 of them);
// and a click on a chapter page to its preview, against the designer laying
// out and drawing that page alone (the click should take under 100 ms).

#include "BenchSupport.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/Form1.h"
#include "media/frmNewTitle.h"
#include "platform/picturebox.h"
#include "support/MediaFixtures.h"
#include "wizard/frmWizard.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

Form1* theForm = nullptr;  // made and destroyed by main, inside the application's life
QStringList theMovies;

// Answers as the bench's user: the movies chosen in the open dialog, each
// new-title window accepted, the project of the wizard before left unsaved, and
// Yes or OK to every other question; the last message is the only one a run
// should show.
class WizardUser : public DialogResponder {
    DialogAnswer Answer(const DialogRequest& request) override {
        if (request.kind == DialogKind::OpenFile) {
            DialogAnswer chosen = Accepted(vbOK);
            chosen.files = theMovies;
            return chosen;
        }
        if (auto* newTitle = qobject_cast<frmNewTitle*>(request.window)) {
            newTitle->Command1->click();
            return Accepted(vbOK);
        }
        if (request.text == "File is not saved. Save it now?") return Accepted(vbNo);
        return static_cast<DialogResponder&>(others_).Answer(request);
    }
    PrintAndAnswer others_{vbYes, "Menu creation finished"};
};

// A wizard on the preview page with the three kinds of menu chosen, its movies
// added as the user adds them: each wizard makes a new project of its own.
std::unique_ptr<frmWizard> WizardOnThePreviewPage() {
    auto wizard = std::make_unique<frmWizard>(*theForm);
    wizard->Command1->click();
    wizard->btnNext_Click();
    wizard->chkCreateTitleMenu->setCheckState(Qt::Checked);
    wizard->btnNext_Click();
    return wizard;
}

void CreateOfTwoMoviesWithAllMenus(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<frmWizard> wizard = WizardOnThePreviewPage();
        for (const QString& menu :
             QStringList{wizard->TitleMenuFile} + wizard->ChapterMenuFiles + wizard->SetupMenuFiles)
            QFile::remove(menu);  // no question before replacing
        state.ResumeTiming();
        wizard->btnNext_Click();
        state.PauseTiming();
        if (wizard->List3->count() != 5) {
            state.SkipWithError("not every menu was made");
            break;
        }
        wizard.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CreateOfTwoMoviesWithAllMenus)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void CreateAviFromaPicOfTheSamePagesBaseline(benchmark::State& state) {
    std::unique_ptr<frmWizard> wizard = WizardOnThePreviewPage();
    QList<PictureBox*> canvases = {LoadPreviewMenu(*theForm).Editor->PicCon};
    for (int i = 0; i < 2; ++i)
        canvases << wizard->ChapterDesigners[i]->Editor->PicCon << wizard->SetupDesigners[i]->Editor->PicCon;
    QStringList pictures;
    for (PictureBox* canvas : canvases) {
        pictures << BenchFolder() + QString("/page%1.bmp").arg(pictures.size());
        const QImage& page = canvas->Image();
        page.copy(0, 0, page.width() / 4 * 4, page.height() / 4 * 4).save(pictures.last(), "BMP");
    }
    MakeMenuVideosAlone(state, *theForm, pictures);
}
BENCHMARK(CreateAviFromaPicOfTheSamePagesBaseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void ClickOnAChapterPage(benchmark::State& state) {
    std::unique_ptr<frmWizard> wizard = WizardOnThePreviewPage();
    QTreeWidgetItem* movie = wizard->TreeView1->topLevelItem(1)->child(0);
    QTreeWidgetItem* page = movie ? movie->child(0) : nullptr;
    if (!page) return state.SkipWithError("the wizard shows no chapter page");
    wizard->TreeView1->setCurrentItem(page);
    for (auto _ : state) wizard->TreeView1_NodeClick(page);
}
BENCHMARK(ClickOnAChapterPage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void SetPageOfTheChapterDesignerBaseline(benchmark::State& state) {
    std::unique_ptr<frmWizard> wizard = WizardOnThePreviewPage();
    frmVisualMenuForChapters& designer = *wizard->ChapterDesigners[0];
    for (auto _ : state) designer.SetPage(1);
}
BENCHMARK(SetPageOfTheChapterDesignerBaseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Two 720 x 576 movies, each with two audio streams.
bool MakeMovies() {
    MediaFixture movie;
    movie.width = 720;
    movie.height = 576;
    movie.frames = 101;  // the title menu shows frame 100
    movie.keyInterval = 25;
    movie.audioNames = {"Audio - en", "Audio - de"};
    for (int i = 1; i <= 2; ++i) {
        theMovies << BenchFolder() + QString("/movie%1.avi").arg(i);
        if (!MakeAviFixture(theMovies.last(), movie)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    WizardUser user;
    BenchApplication application(argc, argv, user);
    MenuCreationBench bench(CLI_EXE, VIRTUALDUBMOD_EXE);
    CopyDefaultButtonBorder(SOURCE_DATA "/frames");
    if (!MakeMovies()) return 1;
    theForm = &bench.form;
    return RunBenchmarks(argc, argv);
}
