/*
 * Holds the help text for the project's elements as one marked-up string and cuts out the section
 * for a given element name. NodeHelpDocument converts the text once and keeps it; NodeHelpSection
 * searches that copy for the heading with the name and for the heading after it, and returns what
 * lies between. The cut works by fixed character counts, so the heading markup, the gap between
 * sections and the line-break conversion depend on each other: a change to one needs a matching
 * change to the others.
 */
#include "mainwindow/NodeHelpDocument.h"

namespace {

// Sections are parted by three line breaks and a blank. The cut drops the five
// characters before the next heading, so each section keeps its closing "[a0]"
// and a line break after it: a tag that ends the viewer's text is passed over.
// An element name is followed by "[" only in its own heading, which is what finds
// the section; hence the blank before the margin tag after an item list.
constexpr char16_t kDocument[] =
    uR"HELP([b][s10]RidUZazadOdorezi[s8][/b]

The root element of the project: it holds the translations, the media and the language menus.[am2][amt2][ab3x1][abc16744576]
[a100f]<objectID> [a100]The Object ID for this node
[a0][a100f]<version> [a100]Version of the media-menu description format the file is written in
[a0][a100f]<menuVersion> [a100]Version of the menu model the player expects
[a0][a100f]<startingMenuID> [a100]The Object ID of the menu the player shows first, or none
[a0][a100f]<defaultLanguage> [a100]Two-letter code of the menu language the player starts with when the player's own language has no language menu
[a0]


 [b][s10]LanguageMenus[s8][/b]

The menus of one menu language; a project has one LanguageMenus element per language.
[a100f]<objectID> [a100]The Object ID for this node
[a0][a100f]<languageCode> [a100]Two-letter code of the language of these menus
[a0][a100f]<startingMenuID> [a100]The Object ID of the menu shown first in this language, or none
[a0][a100f]<rootMenuID> [a100]The Object ID of the menu the player's menu key leads to, or none
[a0]


 [b][s10]DivXMediaMenu[s8][/b]

One menu page: a background video with optional sound, the buttons on it and its actions.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<backgroundVideoID> [a100]The Object ID of the MediaTrack with the menu's background video. [b]Orvelline will handle this automatically.[/b]
[a0][a120f]<backgroundAudioID> [a100]The Object ID of the MediaTrack with the menu's sound, or none. [b]Orvelline will handle this automatically.[/b]
[a0][a120f]<startingMenuItemID> [a100]The Object ID of the button that is highlighted when the menu opens
[a0][a120f]<enterAction> [a100]The Object ID of the Action run when the menu opens, or none
[a0][a120f]<exitAction> [a100]The Object ID of the Action run when the menu's video ends, or none
[a0][a120f]<menuType> [a100]Kind of the menu: title, chapter, audio, subtitle or other
[a0][a120f]<menuName> [a100]Name of the menu, shown in the project only
[a0]


 [b][s10]ButtonMenu[s8][/b]

One button of a menu: its place on the page, its highlight and what the remote control keys do on it.
[a100f]<objectID> [a100]The Object ID for this node
[a0][a100f]<overlayID> [a100]The Object ID of the MediaTrack that holds the button's highlight. [b]Orvelline will handle this automatically.[/b]
[a0][a100f]<upAction> [a100]The Object ID of the ButtonMenu the Up key moves the highlight to, or none
[a0][a100f]<downAction> [a100]The Object ID of the ButtonMenu the Down key moves the highlight to, or none
[a0][a100f]<leftAction> [a100]The Object ID of the ButtonMenu the Left key moves the highlight to, or none
[a0][a100f]<rightAction> [a100]The Object ID of the ButtonMenu the Right key moves the highlight to, or none
[a0][a100f]<selectAction> [a100]The Object ID of the Action run when the button is chosen, or none
[a0]


 [b][s10]MenuRectangle[s8][/b]

The place and size of a button, relative to the menu video's resolution, in pixels.
[a100f]<objectID> [a100]The Object ID for this node
[a0][a100f]<left> [a100]Left edge of the button, in pixels of the menu video, counted from its left edge
[a0][a100f]<top> [a100]Top edge of the button, in pixels of the menu video, counted from its top edge
[a0][a100f]<width> [a100]Width of the button, in pixels of the menu video
[a0][a100f]<height> [a100]Height of the button, in pixels of the menu video
[a0]


 [b][s10]Media[s8][/b]

Holds the titles of the project and the tracks of the menus.
[a100f]<objectID> [a100]The Object ID for this node
[a0]


 [b][s10]MediaSource[s8][/b]

A media file that tracks are taken from.
[a100f]<objectID> [a100]The Object ID for this node
[a0][a100f]<mediaType> [a100]Kind of the file: featureAvi for a title's movie, menuAvi for a menu video
[a0][a100f]<location> [a100]Path of the file; a path that is not absolute is relative to the project's folder
[a0]


 [b][s10]MediaTrack[s8][/b]

One stream of a media file used by a title, a chapter or a menu.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<mediaSourceID> [a100]The Object ID of the MediaSource the stream is in
[a0][a120f]<trackID> [a100]The stream's number in its file, two digits or more, followed by dc (video), wb (audio) or sb (subtitle)
[a0][a120f]<startFrame> [a100]First frame of the stream that is used
[a0][a120f]<endFrame> [a100]Last frame of the stream that is used
[a0][a120f]<languageCode> [a100]Two-letter code of the language of an audio or subtitle stream
[a0][a120f]<strn> [a100]Name of the stream as the file stores it
[a0][a120f]<translationLookupID> [a100]The Object ID of the TranslationLookup with the names the player shows for the stream
[a0][a120f]<type> [a100]Kind of the stream: video, audio or subtitle
[a0]


 [b][s10]Action[s8][/b]

A list of actions run one after the other.
[a100f]<objectID> [a100]The Object ID for this node
[a0]
[b][i]Notes on action lists[/i][/b]
[n15]1. There are three kinds of action lists: the enter action of a menu, run when the menu opens; the exit action of a menu, run when its video ends; and the select action of a button, run when the button is chosen.
[n15]2. An enter or exit action list may hold:[m20]
[t]MenuTransitionAction
[t]ButtonTransitionAction
[t]AudioSelectAction
[t]SubtitleSelectAction [m0]
[n15]3. A select action list may hold:[m20]
[t]PlayAction
[t]PlayFromCurrentOffsetAction
[t]MenuTransitionAction
[t]ButtonTransitionAction
[t]AudioSelectAction
[t]SubtitleSelectAction [m0]
[n15]4. The actions of a list run in the order in which they stand: put the audio and subtitle choices first and end the list with the one action that plays, changes the menu or moves the highlight.


 [b][s10]SubtitleSelectAction[s8][/b]

Switches the subtitle stream of a title.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<titleID> [a100]The Object ID of the Title whose subtitle changes
[a0][a120f]<trackID> [a100]The trackID of the subtitle stream to show, or none to hide subtitles
[a0]


 [b][s10]AudioSelectAction[s8][/b]

Switches the audio stream of a title.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<titleID> [a100]The Object ID of the Title whose audio changes
[a0][a120f]<trackID> [a100]The trackID of the audio stream to play
[a0]


 [b][s10]PlayAction[s8][/b]

Plays a title or one of its chapters from the start.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<titleID> [a100]The Object ID of the Title to play
[a0][a120f]<mediaObjectID> [a100]The Object ID of the Title or of the Chapter to start with
[a0]


 [b][s10]PlayFromCurrentOffset[s8][/b]

Plays a title on from where it was left.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<titleID> [a100]The Object ID of the Title to play
[a0][a120f]<mediaObjectID> [a100]The Object ID of the Title or of the Chapter to play
[a0]


 [b][s10]MenuTransitionAction[s8][/b]

Goes to another menu.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<menuID> [a100]The Object ID of the DivXMediaMenu to show
[a0]


 [b][s10]ButtonTransitionAction[s8][/b]

Moves the highlight to another button of the same menu.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<buttonMenuID> [a100]The Object ID of the ButtonMenu to highlight
[a0]


 [b][s10]MenuTracks[s8][/b]

Holds the media files and tracks of the menus: background videos, sounds and button highlights.
[a100f]<objectID> [a100]The Object ID for this node
[a0]


 [b][s10]Title[s8][/b]

One movie of the project with its tracks and chapters.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<translationLookupID> [a100]The Object ID of the TranslationLookup with the names the player shows for the title
[a0][a120f]<defaultAudioTrack> [a100]The trackID of the audio stream played first
[a0][a120f]<defaultSubtitleTrack> [a100]The trackID of the subtitle stream shown first, or none
[a0]


 [b][s10]Chapter[s8][/b]

A part of a title that can be played on its own.
[a120f]<objectID> [a100]The Object ID for this node
[a0][a120f]<translationLookupID> [a100]The Object ID of the TranslationLookup with the names the player shows for the chapter
[a0]


 [b][s10]TranslationTable[s8][/b]

Holds every name the player shows, in each menu language.
[a100f]<objectID> [a100]The Object ID for this node
[a0]


 [b][s10]TranslationLookup[s8][/b]

The names of one thing (a title, a chapter, a stream) in the menu languages.
[a100f]<objectID> [a100]The Object ID for this node
[a0]


 [b][s10]Translation[s8][/b]

One name in one menu language.
[a100f]<objectID> [a100]The Object ID for this node
[a0][a100f]<languageCode> [a100]Two-letter code of the language of the name
[a0][a100f]<value> [a100]The name
[a0]
)HELP";

}  // namespace

// The text is converted on the first call and the same string is returned afterwards, so the
// reference stays good while the program runs and later lookups cost only the search.
const QString& NodeHelpDocument() {
    // The line breaks in the literal are single characters, and the cut in NodeHelpSection counts
    // on two. After the conversion, the gap before a heading is three pairs and a blank, 7
    // characters; dropping five leaves one pair. Without it the gap would be 4 characters, and
    // dropping five would also take the "]" of the closing "[a0]".
    static const QString document = QString::fromUtf16(kDocument).replace(u'\n', QStringLiteral("\r\n"));
    return document;
}

// The search ignores case, so "buttonmenu" finds ButtonMenu, but it looks for the name anywhere
// before a "[", not only at the start of a heading. A name that ends other names must therefore
// have its section first: "Action" finds its own heading because that stands before
// SubtitleSelectAction, AudioSelectAction and the rest. Keep that order when adding sections, and
// pass whole element names, since a mere ending such as "Menu" would match inside DivXMediaMenu
// and start the cut in the middle of that heading.
QString NodeHelpSection(const QString& elementName) {
    const QString& document = NodeHelpDocument();
    // 1-based positions, as the cutting rule counts them.
    const qsizetype p = document.indexOf(elementName + '[', 0, Qt::CaseInsensitive) + 1;
    // A heading opens with "[b][s10]", 8 characters, so the first name in the document is at
    // position 9, the smallest that can be cut. A failed search gives -1 + 1 = 0, and an empty
    // name finds the very first "[" at 1; both return an empty string. A size tag of another
    // length would shift the start of the cut.
    if (p < 9) return QString();  // not found, or no room for a heading before it
    // Starts 4 characters past the beginning of the name, beyond the section's own heading, so the
    // match is the next heading. Bold text inside a section does not stop it, because "[b]" is
    // followed there by a word or by "[i]", not by "[s". New text within a section must not
    // contain "[b][s", or the section would end there.
    const qsizetype q = document.indexOf(QStringLiteral("[b][s"), p + 3, Qt::CaseInsensitive) + 1;
    // The start p - 9 is the 0-based index of the heading's "[b]". The length q - p + 3 ends the
    // cut just before index q - 6, while the next heading begins at q - 1, so five characters are
    // left out. For the first section p is 9, which gives mid(0, q - 6). The last section,
    // Translation, has no heading after it, so q is 0 and the rest of the document is returned; it
    // ends with "[a0]" and one line break, like a section that was cut. Action ends with its notes
    // instead, and keeps one line break after them.
    return q == 0 ? document.mid(p - 9) : document.mid(p - 9, q - p + 3);
}
