#pragma once
// The menu structure of the final file, made from the project copy: the
// titles with their chapters, the languages with their menus, buttons and
// actions, and the list of AVI files to embed. Every reference of the copy is
// checked while it is made. The structure is an XML document of our own
// layout (docs/divx-file-format.md), which the file writer completes with
// where each AVI lies.

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// What the structure says of an embedded AVI, checked when the AVI is read. A
// stream is named by the number that leads its trackID ("02sb": stream 2).
struct FrameRange {
    QString owner;  // the MediaTrack, for messages
    int stream = 0;
    long long first = 0;
    long long last = 0;  // inclusive
    // A menu's range may end at its video's frame count, which the new-menu
    // dialog proposes as the end; it stands for the last frame.
    bool mayEndAtLength = false;
};
// Named apart from every other class linked with the muxer and its tests: two
// classes of one name share their inline member functions, so that copying
// one would write only part of the other.
struct ButtonRectangle {
    QString owner;  // the MenuRectangle
    long long left = 0, top = 0, width = 0, height = 0;
};
struct ButtonHighlight {
    QString owner;  // the ButtonMenu
    int stream = 0;
    long long number = 0;
};

struct EmbeddedSource {
    long long source = 0;  // the MediaSource's objectID
    QString kind;          // "title" or "menu"
    QString location;      // as the copy writes it
    std::vector<FrameRange> frames;
    std::vector<ButtonRectangle> buttons;
    std::vector<ButtonHighlight> highlights;
};

struct MenuPlan {
    std::unique_ptr<pugi::xml_document> structure;
    std::vector<EmbeddedSource> sources;  // in file order, the first title first
};

// Nothing, with one reason per fault, when the copy does not parse, holds a
// dangling or misdirected reference, a frame value or rectangle that is not
// whole numbers, or has no title.
std::optional<MenuPlan> PlanFromProjectCopy(const QByteArray& text, const QString& copyName, QStringList& reasons);

// The "Avi" element of a source in the structure.
pugi::xml_node AviEntry(const pugi::xml_document& structure, long long source);
