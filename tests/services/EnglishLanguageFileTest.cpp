// The shipped English language file, data/English.Orvelline.exe.xml, is made
// from the program itself: each window's "_Design" section holds the window's
// designed texts (AppendDesignSection), each "_Module" section the English texts
// written at the message calls in src/. This test builds the document and
// compares it with the file; run with ORVELLINE_WRITE_ENGLISH_FILE=1 it rewrites
// the file instead.

#include "MessageCalls.h"

#include "divxbuild/frmInfo.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/frmSelectMenu.h"
#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"
#include "dvdsubedit/frmDVDSubEditPreview.h"
#include "dvdsubedit/frmDVDSubEditSettings.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/frmSelectColor.h"
#include "generators/pageeditor/frmSelectOverlay.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "media/frmChap.h"
#include "media/frmNewTitle.h"
#include "menus/Form2.h"
#include "menus/frmNewLang.h"
#include "options/frmCliPath.h"
#include "options/frmOptions.h"
#include "options/frmVirtualDubPath.h"
#include "overlays/frmCreateOverFromPic.h"
#include "platform/app.h"
#include "platform/xml.h"
#include "project/ProjectFiles.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "services/LangDoc.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"
#include "wizard/frmWizard.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <QAbstractButton>
#include <QAction>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>
#include <set>
#include <sstream>

namespace {

const QString kEnglishFile = QStringLiteral(ORVELLINE_SOURCE_DATA_DIR "/English.Orvelline.exe.xml");

// A window whose texts the language file holds: the source file that applies
// them, and its computed texts, made at load from data (a language text would
// replace them).
struct LanguageWindow {
    QString source;
    std::function<QWidget*(Form1&)> make;
    QStringList computed = {};
};

// Every window that takes its texts from the language document, the main window first.
std::vector<LanguageWindow> LanguageWindows(std::vector<std::unique_ptr<QWidget>>& owned) {
    auto own = [&owned](QWidget* window) {
        owned.emplace_back(window);
        return window;
    };
    return {
        {"mainwindow/Form1Startup.cpp",
         [](Form1& form) {
             // What is made when first needed: the pop-up menus when asked for,
             // the canvas toolbar's buttons when the canvas shows.
             form.Item("mnuButtonMenu");
             form.PicCon->show();
             return &form;
         },
         {"Form1",  // the open project's name and the program's version
          // the overlay folders and the first overlay of each
          "mnuoverlaysFolder1", "mnuoverlaysFolder2", "mnuoverlaysFolder3", "mnuoverlaysFolder4", "mnuoverlaysFolder5",
          "mnuoverlaysFolder6", "mnuoverlaysFolder7", "mnuOverlaysInFolder1_0", "mnuOverlaysInFolder2_0",
          "mnuOverlaysInFolder3_0", "mnuOverlaysInFolder4_0", "mnuOverlaysInFolder5_0", "mnuOverlaysInFolder6_0",
          "mnuOverlaysInFolder7_0", "mnuOverlay_0"}},
        {"properties/frmProp.cpp", [](Form1& form) { return form.frmProp; }},
        {"properties/frmPropMenu.cpp", [](Form1& form) { return form.frmPropMenu; }},
        {"properties/frmPropText.cpp", [](Form1& form) { return form.frmPropText; }},
        {"menus/Form2.cpp", [=](Form1& form) { return own(new Form2(&form)); }},
        {"media/frmNewTitle.cpp", [=](Form1& form) { return own(new frmNewTitle(&form)); }},
        {"media/frmChap.cpp", [=](Form1& form) { return own(new frmChap(&form)); }},
        {"divxbuild/frmNewMenu.cpp", [=](Form1& form) { return own(new frmNewMenu(&form)); }},
        {"divxbuild/frmSelectMenu.cpp", [=](Form1& form) { return own(new frmSelectMenu(&form)); }},
        {"divxbuild/frmInfo.cpp", [=](Form1& form) { return own(new frmInfo(&form)); }},
        {"menus/frmNewLang.cpp", [=](Form1& form) { return own(new frmNewLang(form)); }},
        {"overlays/frmCreateOverFromPic.cpp",
         [=](Form1& form) { return own(new frmCreateOverFromPic(&form)); },
         {"Label5"}},  // names the overlay folder
        {"options/frmOptions.cpp", [=](Form1& form) { return own(new frmOptions(form)); }},
        {"options/ToolPathDialog.cpp",
         [=](Form1& form) { return own(new frmCliPath(&form)); },
         {"Label2_ToolTipText"}},  // the help page of the link
        {"options/ToolPathDialog.cpp", [=](Form1& form) { return own(new frmVirtualDubPath(&form)); }},
        {"dvdsubedit/frmButtonsFromDVDSubEdit.cpp",
         [=](Form1& form) { return own(new frmButtonsFromDVDSubEdit(form)); }},
        {"dvdsubedit/frmDVDSubEditPreview.cpp", [=](Form1& form) { return own(new frmDVDSubEditPreview(&form)); }},
        {"dvdsubedit/frmDVDSubEditSettings.cpp", [=](Form1& form) { return own(new frmDVDSubEditSettings(&form)); }},
        {"generators/setupmenu/frmSetup.cpp",
         [=](Form1& form) { return own(new frmSetup(form)); },
         {"PicCon_ToolTipText"}},  // the page's size
        {"generators/chaptermenu/frmVisualMenuForChapters.cpp",
         [=](Form1& form) {
             CopyProgramData("frames");  // its border picture
             return own(new frmVisualMenuForChapters(form));
         },
         {"PicCon_ToolTipText", "Label8", "Label9"}},  // the page's size and the page count
        {"generators/titlemenu/frmManyMovies.cpp", [=](Form1& form) { return own(new frmManyMovies(form)); }},
        {"generators/titlemenu/frmPreviewMenu.cpp",
         [=](Form1& form) {
             CopyProgramData("frames");  // its frame picture
             return own(new frmPreviewMenu(form));
         },
         {"PicCon_ToolTipText"}},  // the page's size
        {"generators/pageeditor/frmSelectColor.cpp", [=](Form1& form) { return own(new frmSelectColor(&form)); }},
        {"generators/pageeditor/frmSelectOverlay.cpp",
         [=](Form1& form) { return own(new frmSelectOverlay(&form)); },
         {"Label1"}},  // names the overlay folder
        {"wizard/frmWizard.cpp", [=](Form1& form) { return own(new frmWizard(form)); }},
    };
}

// The owners of messages that are no window.
const QStringList kModules = {"Module1", "Module2"};

// Every text a window shows in captions, titles, tooltips, tabs and column
// headers, keyed by the control's place in the window.
using WindowTexts = std::map<QString, QString>;

void AddTexts(const QObject& object, const QString& place, WindowTexts& texts) {
    auto put = [&](const QString& what, const QString& text) { texts[place + ' ' + what] = text; };
    if (auto* widget = qobject_cast<const QWidget*>(&object)) {
        put("tip", widget->toolTip());
        if (widget->isWindow()) put("title", widget->windowTitle());
    }
    if (auto* action = qobject_cast<const QAction*>(&object)) {
        put("text", action->text());
        put("tip", action->toolTip());
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&object)) put("text", button->text());
    if (auto* label = qobject_cast<const QLabel*>(&object)) put("text", label->text());
    if (auto* frame = qobject_cast<const QGroupBox*>(&object)) put("title", frame->title());
    if (auto* menu = qobject_cast<const QMenu*>(&object)) put("title", menu->title());
    if (auto* tabs = qobject_cast<const QTabBar*>(&object))
        for (int i = 0; i < tabs->count(); ++i)
            put("tab" + QString::number(i), tabs->tabText(i) + '|' + tabs->tabToolTip(i));
    if (auto* list = qobject_cast<const QTreeWidget*>(&object))
        for (int i = 0; i < list->columnCount(); ++i) put("column" + QString::number(i), list->headerItem()->text(i));
    if (const int caption = object.metaObject()->indexOfProperty("Caption"); caption >= 0)
        put("caption", object.metaObject()->property(caption).read(&object).toString());
    const QObjectList children = object.children();
    for (qsizetype i = 0; i < children.size(); ++i)
        AddTexts(*children[i], place + '/' + QString::number(i) + children[i]->objectName(), texts);
}

WindowTexts TextsOf(const QWidget& window) {
    WindowTexts texts;
    AddTexts(window, window.objectName(), texts);
    return texts;
}

// The texts that differ, "place: before -> after".
std::string Changes(const WindowTexts& before, const WindowTexts& after) {
    QStringList changes;
    for (const auto& [place, text] : after)
        if (auto was = before.find(place); was == before.end() || was->second != text)
            changes << place + ": \"" + (was == before.end() ? QString() : was->second) + "\" -> \"" + text + '"';
    for (const auto& [place, text] : before)
        if (!after.count(place)) changes << place + ": gone";
    return changes.join('\n').toStdString();
}

// The messages the file holds, by owner and number. A message whose English
// text is made at run time, or that is written with two texts, is left out and
// keeps its built-in texts.
struct FileMessages {
    std::map<QString, std::map<int, QString>> texts;
    QStringList leftOut;
};

FileMessages MessagesOf(const MessageScan& scan) {
    std::map<QString, std::map<int, std::set<QString>>> written;
    std::set<std::pair<QString, int>> computed;
    for (const MessageCall& call : scan.calls) {
        if (call.computed) computed.insert({call.owner, call.number});
        else
            written[call.owner][call.number].insert(call.english);
    }
    FileMessages messages;
    for (const auto& [owner, numbers] : written)
        for (const auto& [number, texts] : numbers) {
            const QString name = owner + " s" + QString::number(number);
            if (computed.count({owner, number})) messages.leftOut << name + " (made at run time)";
            else if (texts.size() > 1)
                messages.leftOut << name + " (two texts)";
            else
                messages.texts[owner][number] = *texts.begin();
        }
    for (const auto& [owner, number] : computed)
        if (!written.count(owner) || !written[owner].count(number))
            messages.leftOut << owner + " s" + QString::number(number) + " (made at run time)";
    messages.leftOut.sort();
    return messages;
}

void AppendModuleSection(pugi::xml_node root, const QString& owner, const std::map<int, QString>& messages) {
    pugi::xml_node module = root.append_child((owner + "_Module").toUtf8().constData());
    for (const auto& [number, text] : messages)
        module.append_attribute(("s" + QString::number(number)).toUtf8().constData())
            .set_value(text.toUtf8().constData());
}

QByteArray DocumentText(const pugi::xml_document& doc) {
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_indent | pugi::format_indent_attributes, pugi::encoding_utf8);
    return QByteArray::fromStdString(text.str());
}

// The source files that apply a window's texts on load.
QStringList SourcesApplyingTexts() {
    const QString sourceDir = QStringLiteral(ORVELLINE_SOURCE_DIR);
    QStringList sources;
    QDirIterator files(sourceDir, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (ReadTestFile(path).contains("LoadTextForDesign(*this)")) sources << path.mid(sourceDir.size() + 1);
    }
    sources.sort();
    return sources;
}

class EnglishLanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dialogs().AllowMessage("Can not find \"Media\" node");  // the chapter dialog without a project
        LoadStartupLang();                                      // a program folder without language files
        form_ = MakeShownWindow<Form1>(875, 533);
        for (LanguageWindow& window : LanguageWindows(owned_)) windows_.push_back({window, window.make(*form_)});
        scan_ = ScanMessageCalls(QStringLiteral(ORVELLINE_SOURCE_DIR));
        BuildDocument();
    }

    void BuildDocument() {
        pugi::xml_node declaration = doc_.append_child(pugi::node_declaration);
        declaration.append_attribute("version").set_value("1.0");
        declaration.append_attribute("encoding").set_value("UTF-8");
        pugi::xml_node root = doc_.append_child("Language");
        pugi::xml_node info = root.append_child("Private");
        info.append_attribute("Creator").set_value("Orvelline team");
        info.append_attribute("ProgramVersion").set_value(AppVersionText().toUtf8().constData());
        messages_ = MessagesOf(scan_);
        auto messages = messages_.texts;
        for (auto& [window, widget] : windows_) {
            pugi::xml_node design = AppendDesignSection(root, *widget);
            for (const QString& computed : window.computed) design.remove_attribute(computed.toUtf8().constData());
            if (auto own = messages.find(widget->objectName()); own != messages.end()) {
                AppendModuleSection(root, own->first, own->second);
                messages.erase(own);
            }
        }
        for (const QString& module : kModules)
            if (auto own = messages.find(module); own != messages.end()) {
                AppendModuleSection(root, own->first, own->second);
                messages.erase(own);
            }
        for (const auto& [owner, unused] : messages)
            ADD_FAILURE() << "messages of " << owner.toStdString() << ", which is no window";
    }

    std::unique_ptr<Form1> form_;
    std::vector<std::unique_ptr<QWidget>> owned_;
    std::vector<std::pair<LanguageWindow, QWidget*>> windows_;
    MessageScan scan_;
    FileMessages messages_;
    pugi::xml_document doc_;
};

}  // namespace

TEST_F(EnglishLanguageFileTest, ShippedFileHoldsEveryWindowTextAndMessage) {
    ASSERT_TRUE(scan_.unreadable.isEmpty()) << scan_.unreadable.join('\n').toStdString();
    QStringList listed;
    for (const auto& [window, widget] : windows_) listed << window.source;
    listed.removeDuplicates();
    listed.sort();
    EXPECT_EQ(listed, SourcesApplyingTexts()) << "a window that applies language texts is missing here";
    // Numbers whose English the file cannot hold: message 7's names the
    // overlay folder, message 5 has one text for each end of a chapter, and
    // the title window's message 3 is both the missing frame picture and the
    // first line of the sound command's refusal.
    EXPECT_EQ(messages_.leftOut, QStringList({"frmButtonsFromDVDSubEdit s7 (made at run time)",
                                              "frmChap s5 (two texts)", "frmPreviewMenu s3 (two texts)"}));

    const QByteArray made = DocumentText(doc_);
    if (qEnvironmentVariableIsSet("ORVELLINE_WRITE_ENGLISH_FILE")) {
        WriteTestFile(kEnglishFile, made);
        GTEST_SKIP() << "wrote " << kEnglishFile.toStdString();
    }
    EXPECT_TRUE(ReadTestFile(kEnglishFile) == made)
        << kEnglishFile.toStdString()
        << " is not what the program holds; run this test with ORVELLINE_WRITE_ENGLISH_FILE=1";
}

TEST_F(EnglishLanguageFileTest, ReadingTheFileBackChangesNoTextAndNoMessage) {
    ASSERT_FALSE(LoadXmlText(LangDoc(), QString::fromUtf8(DocumentText(doc_))));
    for (const auto& [window, widget] : windows_) {
        const WindowTexts designed = TextsOf(*widget);
        LoadTextForDesign(*widget);
        EXPECT_EQ(Changes(designed, TextsOf(*widget)), "") << widget->objectName().toStdString();
    }
    for (const MessageCall& call : scan_.calls) {
        if (call.computed) continue;
        EXPECT_EQ(GetMsg(call.owner, call.number, call.english), call.english) << call.where.toStdString();
    }
}

// As a user has it: overlay folders, a project open, the file as the start-up
// language; choosing English again in the language menu changes nothing.
TEST_F(EnglishLanguageFileTest, ProgramStartsWithTheFileAndSwitchingToEnglishChangesNoText) {
    CopyProgramData("overlays");
    WriteProgramFile("English.Orvelline.exe.xml", DocumentText(doc_));
    WriteProgramFile("project.xml", HandWrittenProject());
    auto started = MakeShownWindow<Form1>(875, 533);
    EXPECT_EQ(started->Status1->Panel("last")->Text(), "Language by Orvelline team (" + AppVersionText() + ")");
    OpenFile(*started, TestProgramFolder() + "/project.xml");
    ASSERT_TRUE(started->windowTitle().startsWith("project.xml - "));
    ASSERT_TRUE(started->Item("mnuoverlaysFolder1")->isVisible());

    const WindowTexts before = TextsOf(*started);
    started->mnuLangDef_Click(1);
    EXPECT_EQ(CurrentLang(), "English.Orvelline.exe");
    EXPECT_EQ(Changes(before, TextsOf(*started)), "");
}
