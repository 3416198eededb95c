// The chapter window's defaults, section "ChaptersMenu" of the settings file:
// the menu name, three font sets (chapter captions, the title set, free
// texts), background, overlay kind, sound and border picture, the text
// shadows, the five caption elements' texts, pictures and places, and the
// motion length.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageSettings.h"
#include "generators/pageeditor/TitleShadows.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kWindow = QStringLiteral("frmVisualMenuForChapters");
const QString kSection = QStringLiteral("ChaptersMenu");

QString DefaultBorder() { return JoinPath(AppPath(), QStringLiteral("frames/DVD_Button_2.gif")); }

}  // namespace

void frmVisualMenuForChapters::LoadDefValues() {
    PageSection section(kSection);
    PageState& page = Editor->Page;
    page.NameForMenu = section.Text(QStringLiteral("MenuName"), page.NameForMenu);
    ReadFontSet(section, *lbl[0], QString(), {false, 12});
    page.Background.BackgroundPicture =
        section.Text(QStringLiteral("Picture"), JoinPath(AppPath(), QStringLiteral("Templates/Pictures/sky.jpg")));
    WhatOverlay = section.WholeNumber(QStringLiteral("WhatOverlay"), 0);
    page.SoundForMenu = section.Text(QStringLiteral("UseThisSound"), QString());

    // A stored border that is gone or holds no picture gives its message and the default.
    const QString border = section.Text(QStringLiteral("ButtonPicture"), DefaultBorder());
    if (!FileExists(border))
        MsgBox(GetMsg(kWindow, 3, QStringLiteral("File to use as border for chapter preview not found.")), vbOKOnly,
               QString(), this);
    else if (!LoadBorder(border))
        MsgBox(Editor->Params().PictureMessage + border, vbOKOnly, QString(), this);
    if (ControlTag(*Command3).isEmpty()) LoadBorder(DefaultBorder());

    ReadFontSet(section, *Label1, QStringLiteral("2"), {true, 18});
    for (PageLabel* follower : {Label2, Label3, Label5, Label6, Label7, Label11}) TakeFont(*Label1, *follower);
    ReadFontSet(section, *Editor->lNew[0], QStringLiteral("3"), {true, 18});
    ReadTextShadows(section, page);
    for (PageLabel* follower : {Label5, Label6, Label7, Label11}) follower->SetForeColor(Label1->ForeColor());

    const int width = Editor->PicCon->width();
    ReadCaptionElement(section, *Label1, QStringLiteral("Title"), (width - Label1->width()) / 2);
    FollowTitle(*Label1, *Label2, *Label3);
    ReadCaptionElement(section, *Label7, QStringLiteral("Main"), (width - Label7->width()) / 2);
    ReadCaptionElement(section, *Label5, QStringLiteral("Previous"), Label5->x());
    ReadCaptionElement(section, *Label6, QStringLiteral("Next"), Label6->x());
    ReadCaptionElement(section, *Label11, QStringLiteral("Setup"), Label11->x());
    Text1->setText(section.Text(QStringLiteral("Animation"), QStringLiteral("0")));
}

void frmVisualMenuForChapters::SaveDefValues() {
    PageSection section(kSection);
    const PageState& page = Editor->Page;
    section.Put(QStringLiteral("MenuName"), page.NameForMenu);
    WriteFontSet(section, *lbl[0], QString());
    section.Put(QStringLiteral("Picture"), page.Background.BackgroundPicture);
    section.Put(QStringLiteral("WhatOverlay"), double(WhatOverlay));
    section.Put(QStringLiteral("UseThisSound"), page.SoundForMenu);
    section.Put(QStringLiteral("ButtonPicture"), ControlTag(*Command3));
    WriteFontSet(section, *Label1, QStringLiteral("2"));
    WriteFontSet(section, *Editor->lNew[0], QStringLiteral("3"));
    WriteTextShadows(section, page);
    WriteCaptionElement(section, *Label1, QStringLiteral("Title"));
    WriteCaptionElement(section, *Label7, QStringLiteral("Main"));
    WriteCaptionElement(section, *Label5, QStringLiteral("Previous"));
    WriteCaptionElement(section, *Label6, QStringLiteral("Next"));
    WriteCaptionElement(section, *Label11, QStringLiteral("Setup"));
    section.Put(QStringLiteral("Animation"), Val(Text1->text()));
}
