#pragma once
// A started main window and a wizard whose stages that drive the menu
// designers are replaced by probes, so that the page flow is seen on its own.

#include "mainwindow/Form1Fixture.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "wizard/frmWizard.h"

#include <functional>
#include <QListWidget>
#include <QPushButton>

class ProbedWizard : public frmWizard {
public:
    using frmWizard::frmWizard;

    std::function<void()> whilePreparing;
    std::function<void()> whileCreating;
    MenuCreation creation;
    int creations = 0;
    int linkings = 0;

protected:
    void PrepareDesigners() override {
        if (whilePreparing) whilePreparing();
    }
    MenuCreation CreateMenus() override {
        ++creations;
        if (whileCreating) whileCreating();
        return creation;
    }
    void LinkMenus() override { ++linkings; }
};

class WizardTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form = Start();
    }

    ProbedWizard& Wizard() {
        if (!wizard_) wizard_ = std::make_unique<ProbedWizard>(*form);
        return *wizard_;
    }
    void CloseWizard() { wizard_.reset(); }

    // A ten-second movie in the program folder: video (unless without), two audio
    // streams and one subtitle stream, named as the new-title dialog advises.
    static QString MakeWizardMovie(const QString& name, int width, int height, bool withVideo = true) {
        MediaFixture fixture;
        fixture.width = width;
        fixture.height = height;
        fixture.frames = 250;
        fixture.video = withVideo;
        fixture.videoName = "Video - en-US;MO";
        fixture.audioNames = {"Audio - en-US;02", "Audio - de-DE;02"};
        fixture.subtitleNames = {"Subtitle - ro-RO;02"};
        const QString path = TestProgramFolder() + "/" + name;
        EndTestUnless(MakeAviFixture(path, fixture), name.toStdString() + " was not made");
        return path;
    }

    // The open dialog is answered with these movies.
    static void ChooseMovies(const QStringList& paths) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = paths;
        Dialogs().Expect(DialogKind::OpenFile, QString(), answer);
    }

    // Lists movies as the movies page does, with their item values, without making a project.
    void ListMovies(const QList<int>& itemValues) {
        for (int value : itemValues) {
            auto* entry = new QListWidgetItem(QStringLiteral("/movies/m%1.avi").arg(Wizard().List1->count()));
            entry->setData(Qt::UserRole, value);
            Wizard().List1->addItem(entry);
        }
        Wizard().btnNext->setEnabled(Wizard().List1->count() > 0);
    }

    // The index of the one page shown; -1 when not exactly one is.
    int PageShown() {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (!Wizard().Picture1[i]->isHidden()) shown = shown == -1 ? i : -2;
        return shown < 0 ? -1 : shown;
    }

    std::unique_ptr<Form1> form;

private:
    std::unique_ptr<ProbedWizard> wizard_;
};
