#pragma once
// The user-interface language document: window texts and messages.
//
// A language file lies in the program folder, named after its base name, the
// language, "." and the executable's name and ".exe" ("English.Orvelline.exe"),
// followed by ".xml"; a file ending ".xml.New" instead is preferred when present.
// Below its document element, "<Window>_Design" holds a window's texts and
// "<Owner>_Module" its messages ("s1", "s2", ...).

#include <pugixml.hpp>
#include <QString>

class QObject;
class QWidget;

// The document of the current language file, shared by every window. A caller
// may change it, so the next language load parses its file again.
pugi::xml_document& LangDoc();
// The base name of the current language file.
QString& CurrentLang();

// The base name of a language ("English" gives "English.Orvelline.exe").
QString LanguageBaseName(const QString& language);
// The language of a base name: the name less "." and the executable's name and
// ".exe", so that a language named with a dot ("pt.BR") keeps it.
QString LanguageName(const QString& baseName);

// Start-up: the English base name becomes current and its file, when one
// exists and parses, the document; otherwise the document stays empty and the
// built-in texts apply. Tests call it to start from a clean state.
void LoadStartupLang();

// Switches to the language file of baseName and re-applies the main window's
// texts. False, with nothing changed, when there is no such file, it cannot be
// read (told, and then *unread is set when given) or it does not parse.
bool LoadNewLang(const QString& baseName, QWidget* mainWindow, bool* unread = nullptr);

// Message number `number` of `owner` (a window's name, "Module1" or "Module2"),
// or the built-in English text when the language document has none.
QString GetMsg(const QString& owner, int number, const QString& english);

// Puts the texts of the window's section of the language document onto the
// window and its controls. Controls are found by object name; a control-array
// member shares its array's object name and carries its index in the dynamic
// property "Index". A TabStrip, ListView or Toolbar that is not an array member
// takes its item texts, 1-based ("<name>_<i>"); other controls take their
// caption (a user control its property "Caption") and tooltip. User controls
// (class info "UserControl") keep their inner controls to themselves; a
// container control (class info "Container") hosts the window's controls, and
// only its own parts (dynamic property "ContainerPart") are left alone.
// Texts the document lacks stay as they are.
void LoadTextForDesign(QWidget& window);
// The same for one part of the window made after the window took its texts: a
// control and the controls it holds, as the window's walk reaches them.
void LoadTextForDesign(QWidget& window, QObject& part);

// Start-up puts the main window's texts on it, then fills in its language menu
// and loads the saved language, mostly the same document again. While this
// lives, a LoadNewLang of the document the window's last LoadTextForDesign
// used puts texts only on the window's controls made since that and on the
// items of its controls with items.
class StartupTexts {
public:
    explicit StartupTexts(QWidget& mainWindow);
    ~StartupTexts();
    StartupTexts(const StartupTexts&) = delete;
    StartupTexts& operator=(const StartupTexts&) = delete;
};

// The mirror of LoadTextForDesign: appends to root the window's "_Design"
// element, holding every text LoadTextForDesign would replace, as the window
// shows it now, under the attribute name it reads it from. Empty texts are left
// out, and of two controls under one name the first one's text is kept. Reading
// the element back onto the window changes nothing.
pugi::xml_node AppendDesignSection(pugi::xml_node root, QWidget& window);
