/*
 * Turns the XML menu structure into indented plain text for reading. The parsed document is walked
 * from the top: the version, the AVIs, the titles with their chapters, then the languages with
 * their menus, buttons and actions. Each helper appends to one shared list of lines, joined at the
 * end. Attribute values are copied as text without being checked, so a wrong number or reference
 * shows up as it was stored.
 */
#include "MenuInfo.h"

#include "platform/xml.h"

#include <QStringList>

namespace {

// An absent attribute reads as empty text in pugixml, so an incomplete structure still prints,
// with a gap where the value belongs.
QString A(const pugi::xml_node& node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

QString Quoted(const QString& text) { return '"' + text + '"'; }

// The kind decides which attributes matter: a "play" step with title 1 and chapter 3 reads "play
// title 1 chapter 3". Kinds not named here fall to the last line and are shown with a title and a
// track.
QString StepText(const pugi::xml_node& step) {
    const QString kind = A(step, "kind");
    if (kind == "menu") return "menu " + A(step, "menu");
    if (kind == "button") return "button " + A(step, "button");
    if (kind == "play" || kind == "resume")
        return QStringLiteral("%1 title %2 chapter %3").arg(kind, A(step, "title"), A(step, "chapter"));
    return QStringLiteral("%1 title %2 track %3").arg(kind, A(step, "title"), A(step, "track"));
}

// Takes only the direct Action children of its owner, so a menu's own actions do not repeat those
// of its buttons. The steps share one line in stored order, as in "action 5: play title 1 chapter
// 3; menu 2".
void AddActions(const pugi::xml_node& owner, const QString& indent, QStringList& lines) {
    for (const pugi::xml_node& action : owner.children("Action")) {
        QStringList steps;
        for (const pugi::xml_node& step : action.children("Step")) steps << StepText(step);
        lines << QStringLiteral("%1action %2: %3").arg(indent, A(action, "id"), steps.join("; "));
    }
}

void AddMenu(const pugi::xml_node& menu, QStringList& lines) {
    // The first arg call fills the nine lowest markers, %1 to %9, and the second %10 to %12, so
    // the values must stay in the order of the markers.
    lines << QStringLiteral(
                 "  menu %1 %2 (%3): source %4 video %5 frames %6-%7, audio %8, highlights %9, enter %10, exit %11, "
                 "first button %12")
                 .arg(A(menu, "id"), Quoted(A(menu, "name")), A(menu, "type"), A(menu, "source"), A(menu, "video"),
                      A(menu, "startFrame"), A(menu, "endFrame"), A(menu, "audio"), A(menu, "highlights"))
                 .arg(A(menu, "enterAction"), A(menu, "exitAction"), A(menu, "startingButton"));
    for (const pugi::xml_node& button : menu.children("Button")) {
        lines << QStringLiteral("    button %1 at %2: highlight %3, up %4, down %5, left %6, right %7, select %8")
                     .arg(A(button, "id"), A(button, "rect"), A(button, "highlight"), A(button, "up"),
                          A(button, "down"), A(button, "left"), A(button, "right"), A(button, "selectAction"));
        AddActions(button, "      ", lines);
    }
    // Printed after the buttons, with four spaces against the six of a button's actions; the
    // indent alone tells whose action it is.
    AddActions(menu, "    ", lines);
}

}  // namespace

// Fails only when the XML does not parse or has no DivXMenu element at its top; error is set in
// those cases and left alone on success.
std::optional<QString> MenuInfoText(const QByteArray& structure, QString& error) {
    pugi::xml_document doc;
    if (const std::optional<XmlParseError> parse = LoadXmlText(doc, QString::fromUtf8(structure))) {
        error = QStringLiteral("the menu structure does not parse: %1").arg(parse->reason);
        return std::nullopt;
    }
    const pugi::xml_node top = doc.child("DivXMenu");
    if (!top) {
        error = QStringLiteral("no menu structure");
        return std::nullopt;
    }
    QStringList lines;
    lines << "version " + A(top, "version");
    // The groups come out in this fixed order whatever their order in the XML; within a group the
    // document's order is kept.
    for (const pugi::xml_node& avi : top.children("Avi"))
        lines << QStringLiteral("avi %1 (%2) at %3, %4 bytes")
                     .arg(A(avi, "source"), A(avi, "kind"), A(avi, "offset"), A(avi, "size"));
    for (const pugi::xml_node& title : top.children("Title")) {
        lines << QStringLiteral("title %1 %2: source %3, audio %4, subtitle %5")
                     .arg(A(title, "id"), Quoted(A(title, "name")), A(title, "source"), A(title, "defaultAudio"),
                          A(title, "defaultSubtitle"));
        for (const pugi::xml_node& chapter : title.children("Chapter"))
            lines << QStringLiteral("  chapter %1 %2: frames %3-%4")
                         .arg(A(chapter, "id"), Quoted(A(chapter, "name")), A(chapter, "startFrame"),
                              A(chapter, "endFrame"));
    }
    for (const pugi::xml_node& language : top.children("Language")) {
        lines << QStringLiteral("language %1: starting menu %2, root menu %3")
                     .arg(A(language, "code"), A(language, "startingMenu"), A(language, "rootMenu"));
        for (const pugi::xml_node& menu : language.children("Menu")) AddMenu(menu, lines);
    }
    return lines.join('\n') + '\n';
}
