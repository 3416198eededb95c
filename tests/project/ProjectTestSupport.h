#pragma once
// A fresh project state for every test, and project files written into the
// test's program folder.

#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>

class ProjectTest : public ::testing::Test {
protected:
    static TreeView& Tree() { return Project().Tree(); }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // Loads text as the open project; true when it loaded.
    static bool OpenText(const QByteArray& text) {
        return LoadXmlFileToTree(WriteProgramFile("project.xml", text), Tree());
    }
};
