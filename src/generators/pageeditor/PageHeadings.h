#pragma once
// The captions the title and chapter pages share: the page title Label1 with
// its shadows Label2 and Label3, "<<" (Label5), ">>" (Label6) and "Main menu"
// (Label7). The title holds the caption group's font and colour; the shadows
// follow its caption and place.

#include <QList>
#include <QRect>

class PageEditor;
class PageLabel;
class PageSection;
class QString;
class QWidget;

struct PageHeadings {
    PageLabel* Label1 = nullptr;  // the page title, holder of the caption group's font and colour
    PageLabel* Label2 = nullptr;  // the title's shadows
    PageLabel* Label3 = nullptr;
    PageLabel* Label5 = nullptr;  // "<<"
    PageLabel* Label6 = nullptr;  // ">>"
    PageLabel* Label7 = nullptr;  // "Main menu"
};

struct HeadingPlaces {
    QRect title;
    QRect previous;
    QRect next;
    QRect main;
};

// The captions in the design font; the shadows, white and grey 2 pixels
// up-left and down-right of the title, are made first so that it lies above them.
PageHeadings NewPageHeadings(QWidget& canvas, const QString& title, const HeadingPlaces& places);

// Hands the captions to the editor as its caption group, more following the
// title like the navigation captions, and connects them; the shadows follow the title.
void GroupPageHeadings(PageEditor& editor, const PageHeadings& headings, const QList<PageLabel*>& more);

// The captions' settings "Title", "Main", "Previous" and "Next": the title and
// "Main menu" centred on a page width wide unless stored, the shadows placed
// with the title.
void ReadPageHeadings(PageSection& section, const PageHeadings& headings, int width);
void WritePageHeadings(PageSection& section, const PageHeadings& headings);
