#pragma once
// A wizard that drives the real menu designers, on movies added through its
// movies page as a user adds them.

#include "support/EndTest.h"
#include "WizardFixture.h"

#include "media/NewTitleSupport.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <vector>

class WizardDesignersTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        CopyProgramData("frames");  // the chapter buttons' default border
        Shared().ProjectFPS = 25;
        // A page's still becomes its menu video as it is: no encoder needed.
        Settings().MethodForPicToMenu = 1;
        Settings().DonNotInvolveCliExe = true;
    }

    frmWizard& Real() {
        if (!wizard_) wizard_ = std::make_unique<frmWizard>(*form);
        return *wizard_;
    }
    void CloseReal() { wizard_.reset(); }

    // A movie long enough for the frame the title window shows of it (100).
    static QString Movie(const QString& name, const QStringList& audioNames, const QStringList& subtitleNames = {},
                         int frames = 101) {
        MediaFixture fixture;
        fixture.frames = frames;
        fixture.keyInterval = 1;
        fixture.audioNames = audioNames;
        fixture.subtitleNames = subtitleNames;
        const QString path = TestProgramFolder() + "/" + name;
        EndTestUnless(MakeAviFixture(path, fixture), name.toStdString() + " was not made");
        return path;
    }

    void AddMovies(const QStringList& movies) {
        ChooseMovies(movies);
        for (qsizetype i = 0; i < movies.size(); ++i) ExpectNewTitleWindow(PressOk);
        Real().Command1->click();
    }

    // From the movies page to the preview page with these menus chosen.
    void ChooseMenus(bool title, bool chapters, bool setup) {
        frmWizard& wizard = Real();
        wizard.btnNext_Click();
        wizard.chkCreateSetupMenu->setCheckState(setup ? Qt::Checked : Qt::Unchecked);
        wizard.chkCreateChapterMenu->setCheckState(chapters ? Qt::Checked : Qt::Unchecked);
        wizard.chkCreateTitleMenu->setCheckState(title ? Qt::Checked : Qt::Unchecked);
        wizard.btnNext_Click();
    }

    // A node's text, its key in brackets when it has one, and its children in braces.
    static QString Shape(const QTreeWidgetItem* node) {
        QString text = node->text(0);
        if (const QString key = node->data(0, Qt::UserRole).toString(); !key.isEmpty()) text += "[" + key + "]";
        if (node->childCount() == 0) return text;
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i) children << Shape(node->child(i));
        return text + "{" + children.join(",") + "}";
    }
    QString TreeShape() {
        QStringList tops;
        for (int i = 0; i < Real().TreeView1->topLevelItemCount(); ++i)
            tops << Shape(Real().TreeView1->topLevelItem(i));
        return tops.join(" ");
    }
    QTreeWidgetItem* NodeAt(const std::vector<int>& path) {
        QTreeWidgetItem* node = nullptr;
        for (int index : path) node = node ? node->child(index) : Real().TreeView1->topLevelItem(index);
        return node;
    }

private:
    std::unique_ptr<frmWizard> wizard_;
};
