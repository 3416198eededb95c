// A generator window on a real X server while its Create runs: run by the
// generators_x11 test under xvfb-run, skipped in the offscreen run.

#include "generators/chaptermenu/ChapterFixture.h"
#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/HeldDisplay.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageBeingMade.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "services/SharedState.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <string>

namespace {

// What stands for a dialog closed over the window: no window of the program is of its colour.
const QRgb kDialogColour = qRgb(255, 0, 255);

// Lets the X server and the program go on until seen holds; false when it does not within a minute.
bool Until(const std::function<bool()>& seen) {
    const QDeadlineTimer deadline(60000);
    while (!seen()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    return true;
}

// What the screen shows of the widget's place.
QImage OnScreen(const QWidget& widget) {
    const QRect place(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
        .toImage();
}

constexpr char kNeedsX11[] = "needs an X11 session; the generators_x11 test runs it under xvfb-run";

bool OnX11() { return QGuiApplication::platformName() == "xcb"; }

int PixelsOf(const QImage& picture, QRgb colour) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) count += (rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The first line of the copy's output that begins with start, without its end;
// empty when none comes within the wait's bound. told holds all it said.
QByteArray LineFrom(QProcess& copy, const QByteArray& start, QByteArray& told) {
    for (;;) {
        const qsizetype at = told.indexOf(start);
        const qsizetype end = at < 0 ? -1 : told.indexOf('\n', at);
        if (end >= 0) return told.mid(at, end - at);
        if (!copy.waitForReadyRead(kProcessWaitMs)) return {};
        told += copy.readAll();
    }
}

class GeneratorRepaintX11Test : public PageEditorTest {
protected:
    // The window shown, and a dialog over the whole of it, on the screen; none where it does not come to be seen.
    static std::unique_ptr<QWidget> DialogOver(QWidget& window) {
        window.move(40, 40);
        if (!Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); })) return nullptr;
        auto dialog =
            std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        dialog->setAutoFillBackground(true);
        QPalette palette = dialog->palette();
        palette.setColor(QPalette::Window, QColor(kDialogColour));
        dialog->setPalette(palette);
        dialog->setGeometry(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
        dialog->show();
        if (!Until([&] { return PixelsOf(OnScreen(window), kDialogColour) == window.width() * window.height(); }))
            return nullptr;
        return dialog;
    }

    void SetUp() override {
        PageEditorTest::SetUp();
        if (!OnX11()) GTEST_SKIP() << kNeedsX11;
        MakeMenuVideosFromTheStills();
        Open(CreateTestProject());
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";  // where its movies lie
    }
};

// A window whose menus run over pages, on the X server.
template <class Pages>
class PageBeingMadeX11Test : public Pages {
protected:
    void SetUp() override {
        Pages::SetUp();
        if (!OnX11()) GTEST_SKIP() << kNeedsX11;
    }
};
TYPED_TEST_SUITE(PageBeingMadeX11Test, PagedWindows, PagedWindowName);

class ChapterRepaintX11Test : public ChapterTest {
protected:
    void SetUp() override {
        ChapterTest::SetUp();
        if (!OnX11()) GTEST_SKIP() << kNeedsX11;
        MakeMenuVideosFromTheStills();
        OpenChapterProject();
    }
};

}  // namespace

// A dialog that closed over the window as its Create began leaves nothing of
// itself on the window while the Create goes on: the window is painted again,
// as the main window is during a build.
TEST_F(GeneratorRepaintX11Test, ADialogClosedAsTheCreateBeginsLeavesNothingOnTheWindow) {
    frmSetup& window = Window();
    const std::unique_ptr<QWidget> dialog = DialogOver(window);
    ASSERT_TRUE(dialog);
    dialog->hide();  // the Create runs at once, as after its save dialog

    QImage during;
    int texts = 0;
    QObject::connect(form->lblWizard, &Label::Change, &window, [&] {
        if (++texts == 2) during = OnScreen(window);  // the Create's second step
    });
    CreateWith(Generator::Setup, *form, window, TestProgramFolder() + "/setup.avi");
    ASSERT_FALSE(during.isNull()) << "the Create did not come to its second step";
    QDir().mkpath(ORVELLINE_SHOTS_DIR);
    during.save(ORVELLINE_SHOTS_DIR "/generator-x11-during-create.png");
    EXPECT_EQ(PixelsOf(during, kDialogColour), 0);
}

// The same on a display whose events come late, as a remote one's do: the
// window, painted whole at the Create's first step, shows nothing of the
// dialog although the display has not yet said what the dialog uncovered.
// The window runs in a second copy of the test on that display; the first
// copy holds back the display's events from before the dialog closes until it
// has looked at the screen at the Create's second step.
TEST_F(GeneratorRepaintX11Test, OnADisplayWhoseEventsComeLateTheDialogLeavesNothingOnTheWindow) {
    if (IsSecondCopy()) {
        frmSetup& window = Window();
        const std::unique_ptr<QWidget> dialog = DialogOver(window);
        ASSERT_TRUE(dialog);
        std::string line;
        std::cout << "covered" << std::endl;
        std::getline(std::cin, line);  // the display's events held
        dialog->hide();
        int texts = 0;
        QObject::connect(form->lblWizard, &Label::Change, &window, [&] {
            if (++texts != 2) return;
            const QRect place(window.mapToGlobal(QPoint(0, 0)), window.size());
            std::cout << "second step " << place.x() << ' ' << place.y() << ' ' << place.width() << ' '
                      << place.height() << std::endl;
            std::getline(std::cin, line);  // looked at
        });
        EXPECT_FALSE(CreateWith(Generator::Setup, *form, window, TestProgramFolder() + "/setup.avi").isEmpty());
        return;
    }
    HeldDisplay display;
    const QString keys = AppPath() + "/Xauthority";
    QStringList environment{"env", "DISPLAY=" + display.Name(), "QT_XCB_NO_MITSHM=1"};  // no shared memory far off
    if (display.WriteAuthority(keys)) environment << "XAUTHORITY=" + keys;
    const std::unique_ptr<QProcess> copy = StartSecondCopy(environment);
    QByteArray told;
    ASSERT_FALSE(LineFrom(*copy, "covered", told).isEmpty()) << told.toStdString();
    display.Hold();
    copy->write("held\n");
    const QList<QByteArray> place = LineFrom(*copy, "second step ", told).split(' ');
    ASSERT_EQ(place.size(), 6) << told.toStdString();
    // What the copy sent may still wait in the server's queue: the screen is
    // looked at until it shows the painted window. The copy sends nothing more
    // until it is told, so a window it did not paint stays the dialog's colour.
    QImage during;
    const bool painted = Until([&] {
        during = QGuiApplication::primaryScreen()
                     ->grabWindow(0, place[2].toInt(), place[3].toInt(), place[4].toInt(), place[5].toInt())
                     .toImage();
        return PixelsOf(during, kDialogColour) == 0;
    });
    display.Release();
    copy->write("looked\n");
    ExpectPassed(*copy);
    QDir().mkpath(ORVELLINE_SHOTS_DIR);
    during.save(ORVELLINE_SHOTS_DIR "/generator-x11-during-create-on-a-late-display.png");
    EXPECT_TRUE(painted) << PixelsOf(during, kDialogColour) << " pixels of the dialog left on the window";
}

// While page 2 is made, the screen shows page 2 under its controls ("2/2",
// "<<", no Setup in the chapter window): its buttons and captions, as paging
// there shows it, not page 1's eight.
TYPED_TEST(PageBeingMadeX11Test, WhilePage2IsMadeTheScreenShowsPage2) {
    PagedButtonsWindow& window = this->TwoPages();
    window.move(40, 40);
    ASSERT_TRUE(Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const QWidget& canvas = *window.Editor->PicCon;
    QImage duringWindow;
    QImage during;
    QRect panel;
    bool laidOut = false;
    QObject::connect(window.lblMsg, &Label::Change, &window, [&](const QString& text) {
        // What the steps since page 2 was laid out painted.
        if (laidOut && during.isNull()) {
            duringWindow = OnScreen(window);
            during = OnScreen(canvas);
            panel = window.picMsg->geometry();
        }
        laidOut = laidOut || text == TypeParam::kPage2LaidOut;
    });
    ASSERT_TRUE(this->Create(TestProgramFolder() + "/made"));
    ASSERT_FALSE(during.isNull()) << "no page 2 made";
    const QString shots = QStringLiteral(ORVELLINE_SHOTS_DIR "/") + TypeParam::kName;
    QDir().mkpath(ORVELLINE_SHOTS_DIR);
    duringWindow.save(shots + "-x11-during-page-2.png");

    window.SetPage(2);
    window.repaint();
    QImage paged = OnScreen(canvas);
    paged.save(shots + "-x11-paged-to-page-2.png");
    // The progress panel over the canvas aside, the canvas is the same.
    for (QImage* shot : {&during, &paged}) {
        *shot = shot->convertToFormat(QImage::Format_RGB32);
        QPainter(shot).fillRect(panel, Qt::black);
    }
    EXPECT_TRUE(during == paged) << "page 2 is not what the screen showed while it was made";
}

// The main window, beside the chapter window, paints while the Create runs:
// while page 2 is made, it shows the menu page 1 added, its buttons on the
// canvas and its node in the tree.
TEST_F(ChapterRepaintX11Test, WhilePage2IsMadeTheMainWindowShowsPage1sMenu) {
    ChooseTitle(0);  // ten chapters: eight on page 1, two on page 2
    frmVisualMenuForChapters& window = Chapters();
    window.Text1->setText("1");
    form->move(0, 0);
    window.move(0, form->frameGeometry().bottom() + 10);  // below it, part of it off the screen
    const auto drawn = [&] { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_TRUE(Until([&] { return OnScreen(*form) == drawn(); }));
    const QImage before = OnScreen(*form);
    QImage onScreen;
    QImage asItStands;
    QObject::connect(window.lblMsg, &Label::Change, [&](const QString& text) {
        // What the steps before painted: page 1's menu is made, page 2's first frame is being made.
        if (text != "Getting frames for motion chapter menu 2... 0/25") return;
        onScreen = OnScreen(*form);
        asItStands = drawn();
    });
    QString setupButton;
    QString name = TestProgramFolder() + "/moving";
    ASSERT_FALSE(window.CreateFile(name, nullptr, nullptr, setupButton, false).isEmpty());
    ASSERT_FALSE(onScreen.isNull()) << "no motion on page 2";
    onScreen.save(ORVELLINE_SHOTS_DIR "/main-window-x11-during-page-2.png");
    EXPECT_FALSE(asItStands == before) << "page 1's menu changed nothing in the main window";
    EXPECT_TRUE(onScreen == asItStands) << "the screen does not show the main window as it stands";
}
