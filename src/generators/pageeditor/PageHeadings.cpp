/*
 * Makes the captions that title and chapter pages share, joins them to the page editor, and moves
 * them between the labels and a settings section. The functions all work on one PageHeadings
 * struct of plain pointers, so NewPageHeadings must fill it first; the labels are children of the
 * canvas, which owns them. The two shadows have no settings of their own, since their caption and
 * place are derived from the title.
 */
#include "generators/pageeditor/PageHeadings.h"

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageSettings.h"
#include "generators/pageeditor/TitleShadows.h"

#include <QRect>

PageHeadings NewPageHeadings(QWidget& canvas, const QString& title, const HeadingPlaces& places) {
    PageHeadings headings{};
    headings.Label2 = PageLabel::Heading(&canvas, "Label2", title, places.title.translated(-2, -2), false);
    headings.Label3 = PageLabel::Heading(&canvas, "Label3", title, places.title.translated(2, 2), false);
    // Both shadow colours have equal red, green and blue bytes, so the blue-first order of
    // SetForeColor makes no difference to them.
    headings.Label2->SetForeColor(0xFFFFFF);
    headings.Label3->SetForeColor(0x808080);
    headings.Label1 = PageLabel::Heading(&canvas, "Label1", title, places.title, false);
    headings.Label5 = PageLabel::Heading(&canvas, "Label5", QStringLiteral("<<"), places.previous, true);
    headings.Label6 = PageLabel::Heading(&canvas, "Label6", QStringLiteral(">>"), places.next, true);
    headings.Label7 = PageLabel::Heading(&canvas, "Label7", QStringLiteral("Main menu"), places.main, true);
    return headings;
}

void GroupPageHeadings(PageEditor& editor, const PageHeadings& headings, const QList<PageLabel*>& more) {
    const QList<PageLabel*> followers = QList<PageLabel*>{headings.Label5, headings.Label6, headings.Label7} + more;
    // The first list includes the shadows, the second leaves them out. The shadows are not
    // connected as elements below either; ConnectTitleShadows ties them to the title instead.
    editor.SetHeadingGroup(headings.Label1, QList<PageLabel*>{headings.Label2, headings.Label3} + followers, followers);
    editor.ConnectElement(*headings.Label1);
    for (PageLabel* element : followers) editor.ConnectElement(*element);
    ConnectTitleShadows(editor, *headings.Label1, *headings.Label2, *headings.Label3);
}

void ReadPageHeadings(PageSection& section, const PageHeadings& headings, int width) {
    // The default left uses the width the label has before its settings are read: on a page 720
    // wide, a title 400 wide starts at 160.
    ReadCaptionElement(section, *headings.Label1, QStringLiteral("Title"), (width - headings.Label1->width()) / 2);
    // Must come after the title is read, because the shadows take over the caption and place it
    // has just been given.
    FollowTitle(*headings.Label1, *headings.Label2, *headings.Label3);
    ReadCaptionElement(section, *headings.Label7, QStringLiteral("Main"), (width - headings.Label7->width()) / 2);
    ReadCaptionElement(section, *headings.Label5, QStringLiteral("Previous"), headings.Label5->x());
    ReadCaptionElement(section, *headings.Label6, QStringLiteral("Next"), headings.Label6->x());
}

void WritePageHeadings(PageSection& section, const PageHeadings& headings) {
    WriteCaptionElement(section, *headings.Label1, QStringLiteral("Title"));
    WriteCaptionElement(section, *headings.Label7, QStringLiteral("Main"));
    WriteCaptionElement(section, *headings.Label5, QStringLiteral("Previous"));
    WriteCaptionElement(section, *headings.Label6, QStringLiteral("Next"));
}
