#pragma once
// Movies made at test time and the new-title window as the user works in it.

#include "media/frmNewTitle.h"
#include "media/TitleElements.h"
#include "platform/listview.h"
#include "support/DialogScript.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A movie in the test's program folder: DIVX video, then the named audio and subtitle streams.
inline QString MakeMovie(const QString& name, const QStringList& audioNames,
                         const QStringList& subtitleNames = QStringList()) {
    MediaFixture fixture;
    fixture.videoName = "Video - en-US;MO";
    fixture.audioNames = audioNames;
    fixture.subtitleNames = subtitleNames;
    const QString path = TestProgramFolder() + "/" + name;
    EndTestUnless(MakeAviFixture(path, fixture), name.toStdString() + " was not made");
    return path;
}

// The next window shown is frmNewTitle, in which act works as the user would.
inline void ExpectNewTitleWindow(const std::function<void(frmNewTitle&)>& act) {
    Dialogs().ExpectWindow("frmNewTitle", [act](QDialog& window) {
        auto* newTitle = qobject_cast<frmNewTitle*>(&window);
        ASSERT_NE(newTitle, nullptr);
        act(*newTitle);
    });
}

inline void PressOk(frmNewTitle& window) { window.Command1->click(); }

// The texts of a choice list's entries.
inline QStringList Entries(const QComboBox& choices) {
    QStringList texts;
    for (int i = 0; i < choices.count(); ++i) texts << choices.itemText(i);
    return texts;
}
