/*
 * Turns settings texts into checked values for fonts, shadows and caption elements, and back
 * again. Reads go straight to ini_, while Put only collects in writes_ until Write stores the lot.
 * Each Read function has a Write partner using the same keys, so a key changed in one must be
 * changed in the other. Stored values are not relied on: numbers are held in range, and sizes or
 * pictures that cannot be used leave the label as it was.
 */
#include "generators/pageeditor/PageSettings.h"

#include "generators/pageeditor/PageAnswers.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageState.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <limits>

int32_t WholeSetting(const QString& text) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // The clamp comes before the cast, because casting a double outside the int32_t range is
    // undefined. "2.5" gives 2, "3.5" gives 4 and "3000000000" gives 2147483647.
    return static_cast<int32_t>(std::clamp(RoundHalfEven(Val(text)), lowest, highest));
}

// The fallback is written as text and parsed back, so a missing key and a stored one take the same
// path.
double PageSection::Number(const QString& key, double fallback) { return Val(Text(key, NumberText(fallback))); }

int32_t PageSection::WholeNumber(const QString& key, int32_t fallback) {
    return WholeSetting(Text(key, QString::number(fallback)));
}

bool PageSection::Switch(const QString& key, bool fallback) { return Val(Text(key, SwitchText(fallback))) != 0; }

void PageSection::Put(const QString& key, double value) { Put(key, NumberText(value)); }

void PageSection::Write(QWidget* owner) const {
    // writes_ is not emptied here, so a second call stores the same values again along with
    // whatever was put since.
    StoreSettings(writes_,
                  GetMsg(QStringLiteral("Module1"), 15,
                         QStringLiteral("The windows opened later do not start with these settings.")),
                  owner);
}

void ReadFontSet(PageSection& section, PageLabel& holder, const QString& suffix, FontDefaults defaults) {
    // Starting from the holder's own font keeps the attributes that have no key, such as
    // underline. Name, italic, character set and colour do not fall back to the holder but to
    // fixed values; only bold and size have defaults from the caller.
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

void WriteFontSet(PageSection& section, const PageLabel& holder, const QString& suffix) {
    const QFont font = holder.font();
    section.Put("FontName" + suffix, font.family());
    section.Put("FontBold" + suffix, SwitchText(font.bold()));
    section.Put("FontItalic" + suffix, SwitchText(font.italic()));
    // A font sized in pixels reports -1 points; ReadFontSet passes that over when it is read back
    // and keeps the label's size.
    section.Put("FontSize" + suffix, SingleText(float(font.pointSizeF())));
    section.Put("FontCharSet" + suffix, double(holder.property("FontCharSet").toInt()));
    section.Put("FontColor" + suffix, double(holder.ForeColor()));
}

void ReadTextShadows(PageSection& section, PageState& page) {
    // Keys ending in 2 belong to the headings and those ending in 3 to the free texts, here and in
    // WriteTextShadows.
    page.HeadingShadow.Color = section.WholeNumber(QStringLiteral("TextShadowColor2"), 0);
    page.FreeItemShadow.Color = section.WholeNumber(QStringLiteral("TextShadowColor3"), 0);
    page.HeadingShadow.Depth = section.WholeNumber(QStringLiteral("TextShadowDepth2"), 0);
    page.FreeItemShadow.Depth = section.WholeNumber(QStringLiteral("TextShadowDepth3"), 0);
}

void WriteTextShadows(PageSection& section, const PageState& page) {
    section.Put(QStringLiteral("TextShadowColor2"), double(page.HeadingShadow.Color));
    section.Put(QStringLiteral("TextShadowColor3"), double(page.FreeItemShadow.Color));
    section.Put(QStringLiteral("TextShadowDepth2"), double(page.HeadingShadow.Depth));
    section.Put(QStringLiteral("TextShadowDepth3"), double(page.FreeItemShadow.Depth));
}

void ReadCaptionElement(PageSection& section, PageLabel& element, const QString& name, int defaultLeft) {
    // The caption is read before the picture, because an accepted picture has to empty it again; a
    // label with a caption counts as a text item.
    element.SetCaption(section.Text(name + "Text", element.Caption()));
    const QString picture = section.Text(name + "Picture", QString());
    // Only a file that exists and does not load is passed over. A path whose file is missing is
    // still taken, so the setting survives while the file is away, and the element is then a
    // picture item with nothing to draw.
    if (!picture.isEmpty() && !(FileExists(picture) && LoadPicture(picture).isNull())) {
        element.SetTag(picture);
        element.SetCaption(QString());
    }
    QRect place = element.geometry();
    // moveLeft and moveTop shift the rectangle without changing its size, and setWidth and
    // setHeight below keep its corner, so the four values do not disturb each other.
    place.moveLeft(WholeSetting(section.Text(name + "Left", NumberText(defaultLeft))));
    place.moveTop(WholeSetting(section.Text(name + "Top", NumberText(place.y()))));
    const int width = WholeSetting(section.Text(name + "Width", NumberText(place.width())));
    const int height = WholeSetting(section.Text(name + "Height", NumberText(place.height())));
    // Zero, negative and oversized values leave the side as it was, each side judged by itself: a
    // stored width of 0 with a height of 50 changes only the height.
    if (width > 0 && width <= kLargestPageSide) place.setWidth(width);
    if (height > 0 && height <= kLargestPageSide) place.setHeight(height);
    element.setGeometry(place);
}

void WriteCaptionElement(PageSection& section, const PageLabel& element, const QString& name) {
    section.Put(name + "Text", element.Caption());
    // A text item may still carry a tag from an earlier picture. Writing it would make
    // ReadCaptionElement empty the caption next time, so an empty path is stored instead.
    section.Put(name + "Picture", element.Caption().isEmpty() ? element.Tag() : QString());
    section.Put(name + "Left", double(element.x()));
    section.Put(name + "Top", double(element.y()));
    section.Put(name + "Width", double(element.width()));
    section.Put(name + "Height", double(element.height()));
}
