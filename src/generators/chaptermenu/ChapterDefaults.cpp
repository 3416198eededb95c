// The chapter window's defaults, section "ChaptersMenu" of the settings file:
// the menu name, three font sets (chapter captions, the title set, free
// texts), background, overlay kind, sound and border picture, the text
// shadows, the five caption elements' texts, pictures and places, and the
// motion length.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageHeadings.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagePictures.h"
#include "generators/pageeditor/PageSettings.h"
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
        MsgBox(GetMsg(QStringLiteral("frmVisualMenuForChapters"), 3,
                      QStringLiteral("File to use as border for chapter preview not found.")),
               vbOKOnly, QString(), this);
    else if (PictureChosenLoads(border, Editor->Params().PictureMessage, this))
        LoadBorder(border);
    if (ControlTag(*Command3).isEmpty()) LoadBorder(DefaultBorder());

    Editor->ReadTextGroups(section);
    ReadPageHeadings(section, *this, Editor->PicCon->width());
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
    Editor->WriteTextGroups(section, *Label1);
    WritePageHeadings(section, *this);
    WriteCaptionElement(section, *Label11, QStringLiteral("Setup"));
    section.Put(QStringLiteral("Animation"), Val(Text1->text()));
    section.Write(this);
}
