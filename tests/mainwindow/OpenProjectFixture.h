#pragma once
// A started main window with a project loaded into its tree.

#include "Form1Fixture.h"
#include "project/ProjectFiles.h"
#include "project/XmlToTreeView.h"
#include "support/EndTest.h"

class OpenProjectTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        // The projects of these tests name menu videos that are not on disk.
        Dialogs().AllowMessage(QStringLiteral("Is used for menu background"));
        form = Start();
    }

    // Loads xml into the tree; the test ends where it does not load.
    void Open(const QByteArray& xml) {
        EndTestOnFatalFailure([&] {
            WriteProgramFile("project.xml", xml);
            ASSERT_TRUE(LoadXmlFileToTree(TestProgramFolder() + "/project.xml", Project().Tree()));
        });
    }

    static TreeNode* Element(int objectID) { return Project().Tree().Find("k" + QString::number(objectID)); }

    // The attribute leaf of an element whose text begins with name.
    static TreeNode* Leaf(int objectID, const QString& name) {
        for (TreeNode* child = Element(objectID)->Child(); child; child = child->Next())
            if (child->Text().startsWith(name)) return child;
        ADD_FAILURE() << "no leaf " << name.toStdString() << " in k" << objectID;
        return nullptr;
    }

    // A click on a node as the user makes it: selected, then dispatched.
    void Click(TreeNode* node) {
        node->SetSelected(true);
        form->TreeView1_NodeClick(node);
    }

    QString StatusText() const { return form->Status1->Panel("menu")->Text(); }
    bool Enabled(const char* item) const { return form->Item(item)->isEnabled(); }

    std::unique_ptr<Form1> form;
};
