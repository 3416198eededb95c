#pragma once
// A project of three titles for the setup window: the first movie has two audio
// streams and one subtitle stream, the second title has no media source, the
// third movie one audio stream and no subtitles. The movies are made at test time.

#include "generators/pageeditor/PageEditorFixture.h"
#include "services/SharedState.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"

#include <QComboBox>

class SetupTest : public PageEditorTest {
protected:
    void OpenSetupProject() {
        MediaFixture two;
        two.frames = 2;
        two.audioNames = {"Audio - en;2", "Audio - de"};
        two.subtitleNames = {"Subtitle - fr;7"};
        EndTestUnless(MakeAviFixture(TestProgramFolder() + "/movie.avi", two), "movie.avi was not made");
        MediaFixture one;
        one.frames = 2;
        one.audioNames = {"Audio"};
        EndTestUnless(MakeAviFixture(TestProgramFolder() + "/one.avi", one), "one.avi was not made");
        Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
             R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/></Title>)"
             R"(<Title objectID="5"/>)"
             R"(<Title objectID="6"><MediaSource objectID="7" mediaType="featureAvi" location="one.avi"/></Title>)"
             R"(</Media></RidUZazadOdorezi>)");
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    }

    void ChooseTitle(int entry) { Window().Combo1->setCurrentIndex(entry); }

    static QStringList Captions(const QList<PageLabel*>& buttons) {
        QStringList captions;
        for (const PageLabel* button : buttons.mid(1))
            if (!button->isHidden()) captions << button->Caption();
        return captions;
    }
};
