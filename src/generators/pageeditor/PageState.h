#pragma once
// What a generator window keeps about its page besides the page's elements:
// the background, the name and sound of the menu it makes, and the shadows of
// its two text groups. One set per window instance. Colours are
// blue*65536 + green*256 + red.

#include <cstdint>
#include <QString>

struct PageBackground {
    QString BackgroundPicture;  // full path of the picture; empty for the gradient
    int32_t ColorTopLeft = 255;
    int32_t ColorTopRight = 16711680;
    int32_t ColorBottomLeft = 65535;
    int32_t ColorBottomRight = 65280;
    int32_t ColorMiddle = 16512;
    bool UseFourColors = true;  // false: the middle colour too
};

// A text group's shadow: Depth pixels right of and below the text (negative:
// up and left); 0 draws none.
struct TextShadow {
    int32_t Color = 0;
    int32_t Depth = 0;
};

struct PageState {
    PageBackground Background;
    QString NameForMenu;
    QString SoundForMenu;       // empty for none
    TextShadow HeadingShadow;   // the window's fixed captions (settings "...2")
    TextShadow FreeItemShadow;  // the free texts (settings "...3")
};

// What differs between the three generator windows' page editors.
struct PageEditorParams {
    QString WindowName;  // whose language texts and messages
    QString Section;     // of the settings file
    QString MenuName;    // before the settings are read
    bool UseFourColors;  // the gradient a window starts with
    int HelpContext;
    // The window's messages, in its language: the sound command's under the
    // cli.exe method, and the refusal of a file that holds no picture.
    QString SoundMessage;
    QString PictureMessage;
    QString OtherButtonsCaption;
    // The shadow-colour dialog starts from the group's shadow colour (else its text colour).
    bool ShadowColorFromShadow;
    // A moved page element clings to the guides (the setup window's do; the
    // texts of the title and chapter windows, whose picture buttons cling, do not).
    bool ElementsSnapToGuides = true;
    // Every press on the bare canvas drops the selection (else a click does,
    // and a right press).
    bool DropsSelectionOnPress = false;
};
