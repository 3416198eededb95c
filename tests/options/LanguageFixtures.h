#pragma once
// Language files for the editor's tests: an English source of the running
// version and an older German translation that lacks some of its texts.

#include "platform/app.h"
#include "services/LangDoc.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QString>

inline QString LanguageFile(const QString& language) { return LanguageBaseName(language) + ".xml"; }

// Nodes of its tree: 1 Language, 2 Form1_Design, 3 Form1 = Orvelline, 4 mnuFile = File,
// 5 mnuOpen = Open..., 6 frmOptions_Design, 7 frmOptions = Options, 8 Label1 = Default
// Language, 9 Form1_Module, 10 s1 = File not found ("Private" is left out).
inline QByteArray EnglishSource() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language>\r\n"
           "  <Private Creator=\"Orvelline team\" ProgramVersion=\"" +
           AppVersionText().toUtf8() +
           "\"/>\r\n"
           "  <Form1_Design Form1=\"Orvelline\" mnuFile=\"File\" mnuOpen=\"Open...\"/>\r\n"
           "  <frmOptions_Design frmOptions=\"Options\" Label1=\"Default Language\"/>\r\n"
           "  <Form1_Module s1=\"File not found\"/>\r\n"
           "</Language>\r\n";
}

// Lacks mnuOpen and the whole frmOptions_Design; "extra" is its own.
inline QByteArray OlderGerman() {
    return "<Language><!-- de --><Private Creator=\"Bernd\" ProgramVersion=\"4.0.0\"/>"
           "<Form1_Design Form1=\"Orvelline\" mnuFile=\"Datei\" extra=\"nur hier\"/>"
           "<Form1_Module s1=\"Datei fehlt\"/></Language>";
}

inline void WriteEnglishAndGerman() {
    WriteProgramFile(LanguageFile("English"), EnglishSource());
    WriteProgramFile(LanguageFile("German"), OlderGerman());
}
