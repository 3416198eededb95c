// The title-menu window's defaults, section "TitleMenu" of the settings file:
// the menu name, three font sets (button captions, the title set, free
// texts), background, overlay kind, sound and frame picture, the text
// shadows, and the four caption elements' texts, pictures and places.

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageHeadings.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagePictures.h"
#include "generators/pageeditor/PageSettings.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "services/LangDoc.h"

#include <QAction>

namespace {

const QString kSection = QStringLiteral("TitleMenu");

}  // namespace

void frmPreviewMenu::LoadDefValues() {
    PageSection section(kSection);
    PageState& page = Editor->Page;
    MenuBaseName() = section.Text(QStringLiteral("MenuName"), MenuBaseName());
    ReadFontSet(section, *Label4[0], QString(), {false, 12});
    page.Background.BackgroundPicture =
        section.Text(QStringLiteral("Picture"), JoinPath(AppPath(), QStringLiteral("Templates/Pictures/sky.jpg")));
    OverlayKind = section.WholeNumber(QStringLiteral("WhatOverlay"), 0);
    page.SoundForMenu = section.Text(QStringLiteral("UseThisSound"), QString());

    // The stored path stays even when it names nothing that loads; the
    // picture shown stays the one loaded before.
    const QString frame =
        section.Text(QStringLiteral("ButtonPicture"), JoinPath(AppPath(), QStringLiteral("frames/DVD_Button_2.gif")));
    SetControlTag(*mnuShape, frame);
    if (!FileExists(frame))
        MsgBox(GetMsg(QStringLiteral("frmPreviewMenu"), 3,
                      QStringLiteral("File to use as border for chapter preview not found.")),
               vbOKOnly, QString(), this);
    else if (PictureChosenLoads(frame, Editor->Params().PictureMessage, this))
        LoadFramePicture(frame);

    Editor->ReadTextGroups(section);
    ReadPageHeadings(section, *this, Editor->PicCon->width());
}

void frmPreviewMenu::SaveDefValues() {
    PageSection section(kSection);
    const PageState& page = Editor->Page;
    section.Put(QStringLiteral("MenuName"), MenuBaseName());
    WriteFontSet(section, *Label4[0], QString());
    section.Put(QStringLiteral("Picture"), page.Background.BackgroundPicture);
    section.Put(QStringLiteral("WhatOverlay"), double(OverlayKind));
    section.Put(QStringLiteral("UseThisSound"), page.SoundForMenu);
    section.Put(QStringLiteral("ButtonPicture"), FramePicturePath());
    section.Put(QStringLiteral("Title"), Label1->Caption());
    Editor->WriteTextGroups(section, *Label1);
    WritePageHeadings(section, *this);
    section.Write(this);
}
