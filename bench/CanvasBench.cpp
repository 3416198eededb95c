// The design canvas on a menu of 100 buttons over a 720 x 576 DivX frame, each
// beside its baseline in the same run: laying the menu out against placing 200
// bare widgets and decoding the frame once with FFmpeg; one drag step of a
// 20-button multi-selection (tree writes, overlays, property window, repaint),
// one move of the rubber band and one drag step of a guide among 50 against
// moving and repainting 21 bare widgets; aligning and pasting 20 buttons
// against 20 bare widgets moved or made with one tree attribute written each;
// the guide drag also against drawing 50 guides and a ruler's ticks with QPainter.

#include "BenchSupport.h"
#include "canvas/AlignSize.h"
#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/CopyPaste.h"
#include "canvas/FrameGrips.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MenuCanvas.h"
#include "canvas/PageSelection.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Ruler.h"
#include "canvas/RulerGuides.h"
#include "canvas/Rulers.h"
#include "canvas/Undo.h"
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "divxbuild/cMemDC.h"
#include "mainwindow/Form1.h"
#include "MenuPagePicture.h"
#include "platform/aviframes.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "services/Module1.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <vector>

namespace {

constexpr int kButtons = 100;
constexpr int kDragged = 20;

Form1* theWindow = nullptr;  // made and destroyed by main, inside the application's life

// Ten frames of the menu page, as a still menu video is written.
const QString& MenuVideo() {
    static const QString path = [] {
        const QString file = BenchFolder() + "/menu.avi";
        const QString picturePath = BenchFolder() + "/menu.png";
        MenuPagePicture().save(picturePath);
        cMemDC dc;
        dc.Create();
        cAVICreator writer;
        writer.Filename = file;
        writer.VideoTypeFourCC = cAVICreator::FourCCFromString("vids");
        writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
        writer.bitsPerPixel = 24;
        writer.FrameDuration = 1;
        writer.dwRate = 25000;
        cBmp picture;
        picture.Load(picturePath);
        writer.StreamCreate(picture);
        for (int i = 1; i < 10; ++i) writer.StreamAdd(picture);
        writer.StreamClose();
        return file;
    }();
    return path;
}

// A menu of 100 buttons in a grid, their overlays of every generated kind and
// none, over the menu video.
QString MenuProjectFile() {
    static const char* const records[] = {"<Orvelline Shape='*Rect' width='3' Position='6 6 -12 -12'/>",
                                          "<Orvelline Shape='*Oval' width='2'/>",
                                          "<Orvelline Shape='*Shape1' width='4' Position='0 0 0 0'/>", ""};
    QString buttons;
    for (int i = 0; i < kButtons; ++i) {
        const int id = 100 + 2 * i;
        const QString record = records[i % 4];
        buttons += QString(R"(<ButtonMenu objectID="%1" overlayID="none">%2)"
                           R"(<MenuRectangle objectID="%3" left="%4" top="%5" width="60" height="40"/></ButtonMenu>)")
                       .arg(id)
                       .arg(record.isEmpty() ? QString() : "<!-- " + record + " -->")
                       .arg(id + 1)
                       .arg(10 + (i % 10) * 70)
                       .arg(10 + (i / 10) * 55);
    }
    const QString xml =
        QString(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
                R"(<MediaSource objectID="4" mediaType="menuAvi" location="%1"/>)"
                R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0")"
                R"( endFrame="9" type="video"/></MenuTracks></Media>)"
                R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
                R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="title")"
                R"( menuName="Big" startingMenuItemID="100"><!-- <Orvelline frame='3'/> -->%2</DivXMediaMenu>)"
                R"(</LanguageMenus></RidUZazadOdorezi>)")
            .arg(MenuVideo(), buttons);
    const QString file = BenchFolder() + "/project.xml";
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(xml.toUtf8());
    return file;
}

TreeNode* LoadMenu() {
    static const QString file = MenuProjectFile();
    if (!LoadXmlFileToTree(file, Project().Tree())) return nullptr;
    TreeNode* menu = GetNodeByKey("k10");
    Project().Tree().SetSelectedItem(menu);
    return menu;
}

// The menu laid out, button 1 selected and buttons 2 to 20 added to the multi-selection with Ctrl.
void MarkFirstButtons(Form1& form, TreeNode* menu) {
    ParceMenu(form, menu);
    Label1_Click(form, 1);
    for (int i = 2; i <= kDragged; ++i) Label1_MouseDown(form, int16_t(i), 1, 2, 0, 0);
}

void ParceMenuOf100Buttons(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    for (auto _ : state) ParceMenu(*theWindow, menu);
    if (HighestCanvasIndex(*theWindow) != kButtons) state.SkipWithError("the buttons were not laid out");
}
BENCHMARK(ParceMenuOf100Buttons)->Unit(benchmark::kMillisecond);

void BareWidgetsAndOneDecodeBaseline(benchmark::State& state) {
    const QString video = MenuVideo();
    for (auto _ : state) {
        std::vector<std::unique_ptr<QWidget>> widgets;
        for (int i = 0; i < 2 * kButtons; ++i) {
            auto widget = std::make_unique<QWidget>(theWindow->Picture1);
            widget->setGeometry(10 + (i % 10) * 70, 10 + (i / 20) * 55, 60, 40);
            widget->show();
            widgets.push_back(std::move(widget));
        }
        const std::unique_ptr<AviFrameDecoder> decoder = AviFrameDecoder::Open(video, 0, 720, 576);
        if (!decoder || !decoder->Frame(3)) state.SkipWithError("the frame was not decoded");
    }
}
BENCHMARK(BareWidgetsAndOneDecodeBaseline)->Unit(benchmark::kMillisecond);

// Button 1 selected and 2 to 20 added with Ctrl, then button 1 dragged a pixel
// right and back at every step, as the mouse moves it.
void DragStepOf20Buttons(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    Form1& form = *theWindow;
    MarkFirstButtons(form, menu);
    Label1_MouseDown(form, 1, 1, 0, 150, 150);
    Label1_MouseMove(form, 1, 1, 0, 0, 0);
    ResizeBorder& frame = *form.ResizeBorder1;
    QImage screen(form.Picture1->size(), QImage::Format_RGB32);
    int direction = 1;
    for (auto _ : state) {
        const QPoint page = CanvasLabel(form, 1)->pos() + QPoint(10 + direction, 10);
        const QPointF inside = frame.PointerInGrip(FrameGrips::MoveHandle, form.Picture1->mapToGlobal(QPointF(page)));
        frame.GripMouseMove(FrameGrips::MoveHandle, 1, 0, float(inside.x()), float(inside.y()));
        form.Picture1->render(&screen);
        direction = -direction;
    }
    frame.GripMouseUp(FrameGrips::MoveHandle, 1, 0, 0, 0);
    if (Canvas().SelectedCount != kDragged) state.SkipWithError("the multi-selection was not made");
}
BENCHMARK(DragStepOf20Buttons)->Unit(benchmark::kMicrosecond);

// A widget that paints a frame, as a button does.
class FramedWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

void BareWidgetsMovedBaseline(benchmark::State& state) {
    QWidget page;
    page.resize(720, 576);
    for (int i = 0; i <= kDragged; ++i) (new FramedWidget(&page))->setGeometry(10 + i * 30, 10, 25, 25);
    QImage screen(page.size(), QImage::Format_RGB32);
    int direction = 1;
    for (auto _ : state) {
        for (QWidget* widget : page.findChildren<QWidget*>()) widget->move(widget->pos() + QPoint(direction, 0));
        page.render(&screen);
        direction = -direction;
    }
}
BENCHMARK(BareWidgetsMovedBaseline)->Unit(benchmark::kMicrosecond);

// Buttons 1 to 20 marked, 1 the anchor: aligned left and right by turns.
void AlignOf20Buttons(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    Form1& form = *theWindow;
    MarkFirstButtons(form, menu);
    Label1_Click(form, 1);
    int mode = 1;
    for (auto _ : state) {
        DoAlign(form, mode);
        mode = 4 - mode;
    }
    if (CanvasLabel(form, kDragged)->x() != CanvasLabel(form, 1)->x()) state.SkipWithError("the buttons did not align");
}
BENCHMARK(AlignOf20Buttons)->Unit(benchmark::kMillisecond);

// 20 buttons copied and pasted into the menu of 100, then undone (not timed).
void PasteOf20Buttons(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    Form1& form = *theWindow;
    MarkFirstButtons(form, menu);
    mnuCopyButtons_Click(form);
    for (auto _ : state) {
        mnuPasteButtons_Click(form);
        state.PauseTiming();
        if (HighestCanvasIndex(form) != kButtons + kDragged) state.SkipWithError("the buttons were not pasted");
        UndoDo(form);
        state.ResumeTiming();
    }
}
BENCHMARK(PasteOf20Buttons)->Unit(benchmark::kMillisecond);

// 20 bare widgets moved, or made, each with one attribute written into the tree.
void BareWidgetsAndTreeWritesBaseline(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    QWidget page;
    std::vector<std::unique_ptr<QWidget>> widgets;
    int direction = 1;
    for (auto _ : state) {
        widgets.clear();
        for (int i = 0; i < kDragged; ++i) {
            auto widget = std::make_unique<QWidget>(&page);
            widget->setGeometry(10 + i * 30 + direction, 10, 25, 25);
            Project().UpdatePropertyInNode(GetNodeByKey(QString("k%1").arg(101 + 2 * i)), "left",
                                           QString::number(widget->x()), false);
            widgets.push_back(std::move(widget));
        }
        direction = -direction;
    }
}
BENCHMARK(BareWidgetsAndTreeWritesBaseline)->Unit(benchmark::kMillisecond);

// A Shift band over the page of 100 buttons, its corner moved by a pixel at every step, the page rendered.
void BandTrackingMove(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    Form1& form = *theWindow;
    ParceMenu(form, menu);
    Picture1_MouseDown(form, 1, 1, 5, 5);
    QImage screen(form.Picture1->size(), QImage::Format_RGB32);
    int direction = 1;
    for (auto _ : state) {
        Picture1_MouseMove(form, 1, 1, float(400 + direction), 300);
        form.Picture1->render(&screen);
        direction = -direction;
    }
    Picture1_MouseUp(form, 1, 1, 400, 300);
    if (Canvas().SelectedCount < 2) state.SkipWithError("the band selected nothing");
}
BENCHMARK(BandTrackingMove)->Unit(benchmark::kMicrosecond);

// With 50 horizontal guides on the page, one dragged by a pixel at every step; the ruler and the page rendered.
void GuideDragWith50Guides(benchmark::State& state) {
    TreeNode* menu = LoadMenu();
    if (!menu) return state.SkipWithError("the project did not load");
    Form1& form = *theWindow;
    ParceMenu(form, menu);
    RulerGuides& guides = form.Guides();
    guides.lineH.Clear();
    for (int i = 0; i < 50; ++i) {
        rullerL_MouseDown(form, 1, 0, 5, float(40 + i * 10));
        rullerL_MouseUp(form, 1, 0, 5, float(40 + i * 10));
    }
    rullerL_MouseDown(form, 1, 0, 5, 290);
    QImage page(form.Picture1->size(), QImage::Format_RGB32);
    QImage ruler(form.rullerL->size(), QImage::Format_RGB32);
    int direction = 1;
    for (auto _ : state) {
        rullerL_MouseMove(form, 1, 0, 5, float(290 + direction));
        form.rullerL->render(&ruler);
        form.Picture1->render(&page);
        direction = -direction;
    }
    rullerL_MouseUp(form, 1, 0, 5, 290);
    if (guides.lineH.UBound() != 50) state.SkipWithError("the guides were not made");
    guides.lineH.Clear();
}
BENCHMARK(GuideDragWith50Guides)->Unit(benchmark::kMicrosecond);

// QPainter alone: 50 dash-dot-dot lines across the page and a ruler's ticks and numbers.
void GuidesAndTicksDrawnBaseline(benchmark::State& state) {
    QImage page(720, 576, QImage::Format_RGB32);
    QImage ruler(27, 603, QImage::Format_RGB32);
    for (auto _ : state) {
        page.fill(Qt::darkGray);
        QPainter lines(&page);
        lines.setPen(QPen(Qt::red, 1, Qt::DashDotDotLine));
        for (int i = 0; i < 50; ++i) lines.drawLine(0, 10 + i * 10, 720, 10 + i * 10);
        lines.end();
        ruler.fill(Qt::white);
        QPainter ticks(&ruler);
        for (int i = 27; i <= 603; i += 2) {
            ticks.drawLine(i % 20 == 0 ? 16 : 21, i + 1, 25, i + 1);
            if ((i - 27) % 20 == 0) ticks.drawText(2, i + 4, QString::number(i - 27));
        }
    }
}
BENCHMARK(GuidesAndTicksDrawnBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    TestPointer pointer;  // drags read and set this pointer, not the screen's
    SetTestPointer(&pointer);
    Form1 form;
    form.resize(1000, 800);
    form.show();
    theWindow = &form;
    AnswerOK answerOK;
    SetDialogResponder(&answerOK);
    return RunBenchmarks(argc, argv);
}
