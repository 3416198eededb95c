// A generator window on a real X server while its Create runs: run by the
// generators_x11 test under xvfb-run, skipped in the offscreen run.

#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "services/SharedState.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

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

int PixelsOf(const QImage& picture, QRgb colour) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) count += (rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

class GeneratorRepaintX11Test : public PageEditorTest {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X11 session; the generators_x11 test runs it under xvfb-run";
        MakeMenuVideosFromTheStills();
        Open(CreateTestProject());
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";  // where its movies lie
    }
};

}  // namespace

// A dialog that closed over the window as its Create began leaves nothing of
// itself on the window while the Create goes on: the window is painted again,
// as the main window is during a build.
TEST_F(GeneratorRepaintX11Test, ADialogClosedAsTheCreateBeginsLeavesNothingOnTheWindow) {
    frmSetup& window = Window();
    window.move(40, 40);
    ASSERT_TRUE(Until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    QWidget dialog(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(kDialogColour));
    dialog.setPalette(palette);
    dialog.setGeometry(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
    dialog.show();
    ASSERT_TRUE(Until([&] { return PixelsOf(OnScreen(window), kDialogColour) == window.width() * window.height(); }))
        << "the dialog was not shown over the window";
    dialog.hide();  // the Create runs at once, as after its save dialog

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
