// The setup window's renderer on a 720 x 576 page with a picture background, 8
// audio and 8 subtitle buttons that show pictures, 2 free texts with shadows, 2
// free pictures and shadowed captions, against one bare QPainter stretch-draw of
// the same background plus the same texts. A repaint runs at every drag step,
// so it should stay well under 30 ms.

#include "BenchSupport.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "mainwindow/Form1.h"
#include "platform/picturebox.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

namespace {

frmSetup* theWindow = nullptr;  // made and destroyed by main, inside the application's life

QString Picture(const QString& name, const QSize& size, QColor from, QColor to) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(QPoint(0, 0), size / 3), QColor(0, 0, 255));  // a see-through corner
    painter.end();
    const QString path = BenchFolder() + "/" + name;
    image.save(path);
    return path;
}

const QString& Background() {
    static const QString path = Picture("back.jpg", {720, 576}, QColor(20, 40, 120), QColor(240, 180, 120));
    return path;
}

void FillPage(frmSetup& window) {
    PageEditor& editor = *window.Editor;
    editor.Page.Background.BackgroundPicture = Background();
    editor.Page.HeadingShadow = {0x202020, 2};
    editor.Page.FreeItemShadow = {0x000000, 3};
    const QString button = Picture("button.bmp", {96, 24}, QColor(200, 200, 200), QColor(90, 90, 90));
    for (QList<PageLabel*>* buttons : {&window.lA, &window.lS})
        for (int n = 1; n <= 8; ++n) {
            PageLabel* copy = PageLabel::LoadCopy(*(*buttons)[0], n);
            copy->SetCaption(QString());
            copy->SetTag(button);
            copy->setGeometry((*buttons)[0]->x(), 60 + n * 40, 96, 24);
            copy->show();
            *buttons << copy;
        }
    for (int i = 1; i <= 4; ++i) {
        editor.mnuAddText_Click();
        PageLabel& item = *editor.lNew[i];
        item.move(40 + i * 120, 480);
        if (i > 2) {
            item.SetCaption(QString());
            item.SetTag(Picture("item" + QString::number(i) + ".png", {64, 64}, Qt::white, Qt::darkGreen));
            item.resize(64, 64);
        }
    }
}

void DrawSetupCanvasOf16ButtonsAnd4Items(benchmark::State& state) {
    for (auto _ : state) theWindow->DrawSetupCanvas(*theWindow->Editor->PicCon);
}
BENCHMARK(DrawSetupCanvasOf16ButtonsAnd4Items)->Unit(benchmark::kMillisecond);

void BarePainterStretchAndTextsBaseline(benchmark::State& state) {
    const QImage background(Background());
    QImage page(720, 576, QImage::Format_RGB32);
    const QFont font(QStringLiteral("Arial"), 18, QFont::Bold);
    for (auto _ : state) {
        QPainter painter(&page);
        painter.drawImage(QRect(0, 0, 720, 576), background);
        painter.setFont(font);
        for (const char* text : {"Audio", "Subtitles", "Main menu", "Some text", "Some text"})
            painter.drawText(QRect(100, 100, 400, 40), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(text));
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BarePainterStretchAndTextsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    AnswerOK answerOK;
    BenchApplication application(argc, argv, answerOK);
    Form1 form;
    frmSetup window(form);
    window.resize(747, 28 + 27 + 576);
    window.show();
    FillPage(window);
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
