// The setup window's defaults, section "SetupMenu" of the settings file: the
// menu name, background and sound, three font sets (track buttons, captions,
// free texts), the text shadows, the origins of the track buttons and the
// three captions' texts, pictures and places. Texts are kept whole; numbers
// are written with "." and read back as the number a text starts with.

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/clsIniFile.h"

#include <algorithm>
#include <limits>

namespace {

struct FontDefaults {
    bool bold;
    double size;
};

int32_t Whole(const QString& text) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(RoundHalfEven(Val(text)), lowest, highest));
}

class Section {
public:
    Section() { ini_.SetSectionName(QStringLiteral("SetupMenu")); }
    QString Text(const QString& key, const QString& fallback) { return ini_.GetString(key, fallback); }
    double Number(const QString& key, double fallback) { return Val(Text(key, NumberText(fallback))); }
    int32_t WholeNumber(const QString& key, int32_t fallback) { return Whole(Text(key, QString::number(fallback))); }
    bool Switch(const QString& key, bool fallback) { return Val(Text(key, SwitchText(fallback))) != 0; }
    void Put(const QString& key, const QString& value) { ini_.PutString(key, value); }
    void Put(const QString& key, double value) { Put(key, NumberText(value)); }

private:
    clsIniFile ini_;
};

void ReadFontSet(Section& section, PageLabel& holder, const QString& suffix, FontDefaults defaults) {
    QFont font = holder.font();
    font.setFamily(section.Text("FontName" + suffix, QStringLiteral("Arial")));
    font.setBold(section.Switch("FontBold" + suffix, defaults.bold));
    font.setItalic(section.Switch("FontItalic" + suffix, false));
    // A size no font takes keeps the one the label has.
    if (const double size = section.Number("FontSize" + suffix, defaults.size); size > 0 && size < 1639)
        font.setPointSizeF(size);
    holder.setFont(font);
    holder.setProperty("FontCharSet", section.WholeNumber("FontCharSet" + suffix, 1));
    holder.SetForeColor(section.WholeNumber("FontColor" + suffix, 0));
}

void WriteFontSet(Section& section, const PageLabel& holder, const QString& suffix) {
    const QFont font = holder.font();
    section.Put("FontName" + suffix, font.family());
    section.Put("FontBold" + suffix, SwitchText(font.bold()));
    section.Put("FontItalic" + suffix, SwitchText(font.italic()));
    section.Put("FontSize" + suffix, SingleText(float(font.pointSizeF())));
    section.Put("FontCharSet" + suffix, double(holder.property("FontCharSet").toInt()));
    section.Put("FontColor" + suffix, double(holder.ForeColor()));
}

void TakeFont(const PageLabel& from, PageLabel& to) {
    to.setFont(from.font());
    to.setProperty("FontCharSet", from.property("FontCharSet"));
}

void ReadOrigin(Section& section, PageLabel& templ, const QString& name) {
    const int left = Whole(section.Text(name + "Left", NumberText(templ.x())));
    const int top = Whole(section.Text(name + "Top", NumberText(templ.y())));
    templ.move(left, top);
}

// A caption element: its text, its picture (which empties the text) and its place.
void ReadCaption(Section& section, PageLabel& caption, const QString& name, int defaultLeft) {
    caption.SetCaption(section.Text(name + "Text", caption.Caption()));
    const QString picture = section.Text(name + "Picture", QString());
    // A stored file that holds no picture is passed over: the caption stays.
    if (!picture.isEmpty() && !(FileExists(picture) && LoadPicture(picture).isNull())) {
        caption.SetTag(picture);
        caption.SetCaption(QString());
    }
    QRect place = caption.geometry();
    place.moveLeft(Whole(section.Text(name + "Left", NumberText(defaultLeft))));
    place.moveTop(Whole(section.Text(name + "Top", NumberText(place.y()))));
    const int width = Whole(section.Text(name + "Width", NumberText(place.width())));
    const int height = Whole(section.Text(name + "Height", NumberText(place.height())));
    // A size the page cannot show keeps the one the element has.
    if (width > 0) place.setWidth(width);
    if (height > 0) place.setHeight(height);
    caption.setGeometry(place);
}

void WriteCaption(Section& section, const PageLabel& caption, const QString& name) {
    section.Put(name + "Text", caption.Caption());
    section.Put(name + "Picture", caption.Caption().isEmpty() ? caption.Tag() : QString());
    section.Put(name + "Left", double(caption.x()));
    section.Put(name + "Top", double(caption.y()));
    section.Put(name + "Width", double(caption.width()));
    section.Put(name + "Height", double(caption.height()));
}

// With buttons beyond the template, the template moves one row above button 1.
void WriteOrigin(Section& section, QList<PageLabel*>& buttons, const QString& name) {
    if (buttons.size() > 1) {
        const PageLabel& first = *buttons[1];
        buttons[0]->move(first.x(), first.y() - first.height() - 15);
    }
    section.Put(name + "Left", double(buttons[0]->x()));
    section.Put(name + "Top", double(buttons[0]->y()));
}

}  // namespace

void frmSetup::LoadDefValues() {
    Section section;
    PageState& page = Editor->Page;
    page.NameForMenu = section.Text(QStringLiteral("MenuName"), page.NameForMenu);
    ReadFontSet(section, *lA[0], QString(), {false, 12});
    TakeFont(*lA[0], *lS[0]);
    lS[0]->SetForeColor(lA[0]->ForeColor());
    page.Background.BackgroundPicture =
        section.Text(QStringLiteral("Picture"), JoinPath(AppPath(), QStringLiteral("Templates/Pictures/sky.jpg")));
    page.SoundForMenu = section.Text(QStringLiteral("UseThisSound"), QString());
    ReadFontSet(section, *Label1, QStringLiteral("2"), {true, 18});
    TakeFont(*Label1, *Label2);
    TakeFont(*Label1, *Label7);
    ReadFontSet(section, *Editor->lNew[0], QStringLiteral("3"), {true, 18});
    page.HeadingShadow.Color = section.WholeNumber(QStringLiteral("TextShadowColor2"), 0);
    page.FreeItemShadow.Color = section.WholeNumber(QStringLiteral("TextShadowColor3"), 0);
    page.HeadingShadow.Depth = section.WholeNumber(QStringLiteral("TextShadowDepth2"), 0);
    page.FreeItemShadow.Depth = section.WholeNumber(QStringLiteral("TextShadowDepth3"), 0);
    Label2->SetForeColor(Label1->ForeColor());
    Label7->SetForeColor(Label1->ForeColor());
    ReadOrigin(section, *lA[0], QStringLiteral("AudioButton"));
    ReadCaption(section, *Label1, QStringLiteral("Audio"), Label1->x());
    ReadOrigin(section, *lS[0], QStringLiteral("SubtitleButton"));
    ReadCaption(section, *Label2, QStringLiteral("Subtitle"), Label2->x());
    ReadCaption(section, *Label7, QStringLiteral("Main"), (Editor->PicCon->width() - Label7->width()) / 2);
}

void frmSetup::SaveDefValues() {
    Section section;
    const PageState& page = Editor->Page;
    section.Put(QStringLiteral("MenuName"), page.NameForMenu);
    WriteFontSet(section, *lA[0], QString());
    section.Put(QStringLiteral("Picture"), page.Background.BackgroundPicture);
    section.Put(QStringLiteral("UseThisSound"), page.SoundForMenu);
    WriteFontSet(section, *Label2, QStringLiteral("2"));
    WriteFontSet(section, *Editor->lNew[0], QStringLiteral("3"));
    section.Put(QStringLiteral("TextShadowColor2"), double(page.HeadingShadow.Color));
    section.Put(QStringLiteral("TextShadowColor3"), double(page.FreeItemShadow.Color));
    section.Put(QStringLiteral("TextShadowDepth2"), double(page.HeadingShadow.Depth));
    section.Put(QStringLiteral("TextShadowDepth3"), double(page.FreeItemShadow.Depth));
    WriteOrigin(section, lA, QStringLiteral("AudioButton"));
    WriteCaption(section, *Label1, QStringLiteral("Audio"));
    WriteOrigin(section, lS, QStringLiteral("SubtitleButton"));
    WriteCaption(section, *Label2, QStringLiteral("Subtitle"));
    WriteCaption(section, *Label7, QStringLiteral("Main"));
}
