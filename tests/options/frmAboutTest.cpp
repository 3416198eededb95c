/*
 * Checks the About window, its links and its search for the system information program.
 * StartSysInfo asks GetKeyValue for two registry places in turn, makes a program path from the
 * first that has a value, and starts it or shows one fixed message. The registry values are put in
 * by the tests and program starts go to a recorder, so the fixture can count the attempts and
 * decide whether they succeed. Shown() keeps the messages for later checks.
 */
#include "mainwindow/Form1Fixture.h"
#include "options/frmAbout.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "services/LinkLabel.h"
#include "support/TestInput.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kMsInfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QString kToolsLocation = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString kUnavailable = "System Information Is Unavailable At This Time";

// Stores the bytes exactly as given under HKEY_LOCAL_MACHINE; a closing zero is there only if the
// caller adds it, which lets the tests cover both forms.
void SetText(const QString& key, const QString& name, const QByteArray& bytes, uint32_t type = REG_SZ) {
    SetRegistryValueForTests(HKEY_LOCAL_MACHINE, key, name, {type, bytes});
}

class frmAboutTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form = Start();
        SetStartProgramRecorder([this](const QString& program, const QStringList& arguments) {
            // A start with arguments is recorded under a different text, so comparing with the
            // bare path also proves that none were passed.
            started << program + (arguments.isEmpty() ? "" : " with arguments");
            return startWorks;
        });
    }

    std::unique_ptr<Form1> form;
    QStringList started;
    // The recorder reads this at the moment of each start, so a test can change it halfway.
    bool startWorks = true;
};

}  // namespace

TEST_F(frmAboutTest, ShowsTheProgramWithFixedTexts) {
    frmAbout about(*form);
    EXPECT_EQ(about.windowTitle(), "About Orvelline");
    EXPECT_EQ(about.lblTitle->text(), "Orvelline");
    EXPECT_TRUE(about.lblTitle->font().bold());
    EXPECT_EQ(about.lblVersion->text(), "Version " + AppVersionText());
    EXPECT_TRUE(about.lblDescription->text().startsWith("Create full feature DivX movies\r\n"));
    EXPECT_EQ(about.Label1->text(), "Orvelline needs");
    EXPECT_EQ(about.Label3->text(), "Homepage");
    EXPECT_EQ(about.Info2->text(), "DivXMux");
    EXPECT_EQ(about.lblDisclaimer->text(), "Warning:");
    EXPECT_EQ(about.cmdSysInfo->text(), "&System  Info ");
    EXPECT_EQ(about.size(), QSize(374, 213));
    ASSERT_FALSE(form->windowIcon().isNull());
    // Compared as images, because that compares the pixels.
    EXPECT_EQ(about.picIcon->pixmap().toImage(), form->windowIcon().pixmap(32, 32).toImage());

    // A language file does not reach it.
    WriteProgramFile("English.Orvelline.exe.xml", "<L><frmAbout_Design frmAbout=\"Über\" cmdOK=\"Gut\"/></L>");
    LoadStartupLang();
    EXPECT_EQ(frmAbout(*form).cmdOK->text(), "OK");
}

TEST_F(frmAboutTest, LinksOpenOurHelpPagesByTheirFullPaths) {
    QStringList opened;
    SetOpenRequestRecorder([&opened](const QString& target) { opened << target; });
    frmAbout about(*form);
    const QString help = AppPath() + "/Orvelline.help/";
    EXPECT_EQ(about.Label3->toolTip(), help + "0.html");
    EXPECT_EQ(about.Info2->toolTip(), help + "divxmux.html");
    // The release alone is sent, without a press before it, and it is enough to open the page.
    for (LinkLabel* link : {about.Label3, about.Info2})
        SendMouse(link, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(opened, (QStringList{help + "0.html", help + "divxmux.html"}));
    SetOpenRequestRecorder(nullptr);
    for (const char* page : {"0.html", "divxmux.html"})
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ORVELLINE_SOURCE_DATA_DIR) + "/Orvelline.help/" + page)) << page;
}

TEST_F(frmAboutTest, WithoutSystemInformationItSaysSoAndStaysOpen) {
    frmAbout about(*form);
    int closed = 0;
    QObject::connect(&about, &QDialog::finished, [&closed] { ++closed; });
    // No registry value is set in this test, so neither place names a program.
    Dialogs().ExpectMessage(kUnavailable);
    about.cmdSysInfo->click();
    EXPECT_EQ(Dialogs().Shown().last().title, "Orvelline");
    EXPECT_EQ(Dialogs().Shown().last().style, vbOKOnly);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(frmAboutTest, EnterAndEscapeClose) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about(*form);
        about.show();
        PressKey(&about, key);
        EXPECT_TRUE(about.isHidden()) << key;
    }
    // The script must be in place before the menu handler runs, since it is what presses OK in the
    // window the handler opens.
    Dialogs().ExpectWindow("frmAbout", [](QDialog& window) { static_cast<frmAbout&>(window).cmdOK->click(); });
    form->mnuAbout_Click();
}

TEST(GetKeyValue, TextsLoseTheirEndAndNumbersBecomeHexadecimal) {
    struct Case {
        uint32_t type;
        QByteArray data;
        QString result;
    };
    // A text loses one closing zero if it has one: 17 and 18 bytes give the same path. The four
    // bytes of a number are read lowest first, so 01 02 0A FF becomes FF0A0201. Any other type,
    // here 3, counts as found but leaves the caller's text alone.
    const Case cases[] = {
        {REG_SZ, QByteArray("C:\\Tools\\info.exe", 17), "C:\\Tools\\info.exe"},
        {REG_SZ, QByteArray("C:\\Tools\\info.exe\0", 18), "C:\\Tools\\info.exe"},
        {REG_SZ, QByteArray("", 0), ""},
        {REG_DWORD, QByteArray("\x01\x02\x0a\xff", 4), "&hFF0A0201"},
        {3, QByteArray("\x01\x02", 2), "as passed"},
    };
    for (const Case& c : cases) {
        SetText("K", "V", c.data, c.type);
        QString result = "as passed";
        // The value was stored under "K" and "V", so this also shows that names match without
        // regard to case.
        EXPECT_TRUE(GetKeyValue(HKEY_LOCAL_MACHINE, "k", "v", result));
        EXPECT_EQ(result, c.result);
    }
    QString result = "as passed";
    // A missing value does more than return false: it empties the result, unlike the unknown type
    // above.
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, "K", "other", result));
    EXPECT_EQ(result, "");
    // An overlong value of 1025 bytes is refused and not cut short.
    SetText("K", "V", QByteArray(1025, 'x'));
    result = "as passed";
    EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, "K", "V", result));
    EXPECT_EQ(result, "");
}

TEST_F(frmAboutTest, SystemInformationStartsFromTheFirstPlaceThatNamesIt) {
    const QString program = WriteProgramFile("msinfo", "");
    QDir().mkpath(AppPath() + "/tools");
    WriteProgramFile("tools/MSINFO32.EXE", "");
    frmAbout about(*form);

    // Both places have a value here. The first names the program itself, so the second is not
    // used.
    SetText(kMsInfo, "PATH", program.toUtf8() + '\0');
    SetText(kToolsLocation, "MSINFO", "/nowhere");
    about.StartSysInfo();
    EXPECT_EQ(started, QStringList{program});

    // A first place that names a missing program, no full path, or no text ends there.
    SetText(kToolsLocation, "MSINFO", (AppPath() + "/tools").toUtf8());
    // The second place now leads to a real program, so falling through to it would add a start and
    // break the count below.
    for (const QByteArray& named : {QByteArray("/gone/msinfo"), QByteArray("msinfo"), QByteArray("\x01\x02")}) {
        SetText(kMsInfo, "PATH", named, named.startsWith('\x01') ? 3 : REG_SZ);
        Dialogs().ExpectMessage(kUnavailable);
        about.StartSysInfo();
    }
    EXPECT_EQ(started.size(), 1);

    // Clears the first place, which is what lets the second be asked. That one names a folder, to
    // which "/MSINFO32.EXE" is added.
    ResetRegistryForTests();
    SetText(kToolsLocation, "MSINFO", (AppPath() + "/tools").toUtf8());
    about.StartSysInfo();
    EXPECT_EQ(started.last(), AppPath() + "/tools/MSINFO32.EXE");
    // The program folder exists but has no MSINFO32.EXE directly in it.
    SetText(kToolsLocation, "MSINFO", AppPath().toUtf8());
    Dialogs().ExpectMessage(kUnavailable);
    about.StartSysInfo();
    EXPECT_EQ(started.size(), 2);

    // A program that does not start is told too.
    SetText(kMsInfo, "PATH", program.toUtf8());
    startWorks = false;
    Dialogs().ExpectMessage(kUnavailable);
    about.StartSysInfo();
    // The failed attempt is recorded as well, so the count goes from 2 to 3.
    EXPECT_EQ(started.size(), 3);
}
