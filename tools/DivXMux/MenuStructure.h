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

struct EmbeddedSource {
    long long source = 0;  // the MediaSource's objectID
    QString kind;          // "title" or "menu"
    QString location;      // as the copy writes it
};

struct MenuPlan {
    std::unique_ptr<pugi::xml_document> structure;
    std::vector<EmbeddedSource> sources;  // in file order, the first title first
};

// Nothing, with one reason per fault, when the copy does not parse, holds a
// dangling or misdirected reference, or has no title.
std::optional<MenuPlan> PlanFromProjectCopy(const QByteArray& text, const QString& copyName, QStringList& reasons);

// The "Avi" element of a source in the structure.
pugi::xml_node AviEntry(const pugi::xml_document& structure, long long source);
