#pragma once
// A started main window for the file commands, with project files in the
// program folder and scripted file dialogs.

#include "mainwindow/AutoSave.h"
#include "mainwindow/Form1Fixture.h"
#include "mainwindow/ProjectFile.h"
#include "project/ProjectTree.h"
#include "ProjectFiles.h"
#include "services/Module1.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

class ProjectWindowTest : public Form1Test {
protected:
    void SetUp() override {
        // The hand-written project's menu video is not on disk.
        Dialogs().AllowMessage(QStringLiteral("Is used for menu background"));
        form = Start();
    }

    // Writes text as a file below the program folder (making its folder) and returns its path.
    static QString WriteProject(const QString& name, const QByteArray& text = HandWrittenProject()) {
        const QString path = TestProgramFolder() + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        WriteTestFile(path, text);
        return path;
    }

    // The next file dialog of that kind chooses path, or is cancelled when path is empty.
    static void ExpectFileDialog(DialogKind kind, const QString& path) {
        DialogAnswer answer;
        answer.accepted = !path.isEmpty();
        if (answer.accepted) answer.files = {path};
        Dialogs().Expect(kind, QString(), answer);
    }

    // A change to the open project, made as an editing command makes it.
    static void ChangeMenuName(const QString& name) {
        Project().UpdatePropertyInNode(GetNodeByKey("k18"), "menuName", name, false);
        Shared().FileChanged = true;
    }
    static QString MenuName() { return Project().GetPropertyInNode(GetNodeByKey("k18"), "menuName"); }

    static QString CaptionFor(const QString& fileName) { return fileName + " - Orvelline ver. 4.2.0"; }

    // File > Open of file while project is open with the change "Kept", its
    // changes not saved: refused with a parse error whose text holds message,
    // and the open project stays with its change.
    void ExpectOpenRefused(const QString& project, const QString& file, const QString& message) {
        ExpectFileDialog(DialogKind::OpenFile, file);
        Dialogs().ExpectMessage("Save it now?", vbNo);
        Dialogs().ExpectMessage(message);
        form->Item("mnuOpen")->trigger();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().last().title, "XML Parse Error");
        EXPECT_EQ(Shared().ProjectPath, project);
        EXPECT_EQ(MenuName(), "Kept");
        EXPECT_TRUE(Shared().FileChanged);
    }

    std::unique_ptr<Form1> form;
};
