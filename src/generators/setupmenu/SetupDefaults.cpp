// The setup window's defaults, section "SetupMenu" of the settings file: the
// menu name, background and sound, three font sets (track buttons, captions,
// free texts), the text shadows, the origins of the track buttons and the
// three captions' texts, pictures and places. Texts are kept whole; numbers
// are written with "." and read back as the number a text starts with.

#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageSettings.h"
#include "generators/setupmenu/frmSetup.h"
#include "platform/app.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"

namespace {

const QString kSection = QStringLiteral("SetupMenu");

void ReadOrigin(PageSection& section, PageLabel& templ, const QString& name) {
    const int left = WholeSetting(section.Text(name + "Left", NumberText(templ.x())));
    const int top = WholeSetting(section.Text(name + "Top", NumberText(templ.y())));
    templ.move(left, top);
}

// With buttons beyond the template, the template moves one row above button 1.
void WriteOrigin(PageSection& section, QList<PageLabel*>& buttons, const QString& name) {
    if (buttons.size() > 1) {
        const PageLabel& first = *buttons[1];
        buttons[0]->move(first.x(), first.y() - first.height() - 15);
    }
    section.Put(name + "Left", double(buttons[0]->x()));
    section.Put(name + "Top", double(buttons[0]->y()));
}

}  // namespace

void frmSetup::LoadDefValues() {
    PageSection section(kSection);
    PageState& page = Editor->Page;
    page.NameForMenu = section.Text(QStringLiteral("MenuName"), page.NameForMenu);
    ReadFontSet(section, *lA[0], QString(), {false, 12});
    lS[0]->TakeFont(*lA[0]);
    lS[0]->SetForeColor(lA[0]->ForeColor());
    page.Background.BackgroundPicture =
        section.Text(QStringLiteral("Picture"), JoinPath(AppPath(), QStringLiteral("Templates/Pictures/sky.jpg")));
    page.SoundForMenu = section.Text(QStringLiteral("UseThisSound"), QString());
    Editor->ReadTextGroups(section);
    ReadOrigin(section, *lA[0], QStringLiteral("AudioButton"));
    ReadCaptionElement(section, *Label1, QStringLiteral("Audio"), Label1->x());
    ReadOrigin(section, *lS[0], QStringLiteral("SubtitleButton"));
    ReadCaptionElement(section, *Label2, QStringLiteral("Subtitle"), Label2->x());
    ReadCaptionElement(section, *Label7, QStringLiteral("Main"), (Editor->PicCon->width() - Label7->width()) / 2);
}

void frmSetup::SaveDefValues() {
    PageSection section(kSection);
    const PageState& page = Editor->Page;
    section.Put(QStringLiteral("MenuName"), page.NameForMenu);
    WriteFontSet(section, *lA[0], QString());
    section.Put(QStringLiteral("Picture"), page.Background.BackgroundPicture);
    section.Put(QStringLiteral("UseThisSound"), page.SoundForMenu);
    Editor->WriteTextGroups(section, *Label2);
    WriteOrigin(section, lA, QStringLiteral("AudioButton"));
    WriteCaptionElement(section, *Label1, QStringLiteral("Audio"));
    WriteOrigin(section, lS, QStringLiteral("SubtitleButton"));
    WriteCaptionElement(section, *Label2, QStringLiteral("Subtitle"));
    WriteCaptionElement(section, *Label7, QStringLiteral("Main"));
    section.Write(this);
}
