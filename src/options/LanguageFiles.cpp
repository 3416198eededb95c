/*
 * Loads a language file as an XML document with a tree to show it, changes values in the document
 * and saves it. The tree is built from the document once, and the functions that write or add
 * values touch the document alone, so a caller that shows the tree must update it as well. Names
 * serve as tree keys, which is why a file that repeats one is refused on loading.
 */
#include "options/LanguageFiles.h"

#include "platform/dialogs.h"
#include "platform/regularfile.h"
#include "platform/treeview.h"
#include "platform/wholefile.h"
#include "platform/xml.h"
#include "services/LangDoc.h"

#include <utility>

namespace {

// pugixml takes UTF-8 text. The temporary lives until the end of the full expression, so
// constData() may be used only within the same call.
QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// An element's name without its namespace prefix.
QString BaseName(const pugi::xml_node& element) {
    // "a:Form1" gives "Form1"; without a colon the search gives -1 and the whole name is kept.
    const QString name = XmlName(element);
    return name.mid(name.indexOf(':') + 1);
}

// Fills the tree depth first. Each function returns the first key already in use and stops there,
// leaving the tree half filled, or nothing when all went in.
class TreeBuilder {
public:
    explicit TreeBuilder(TreeView& tree) : tree_(tree) {}

    std::optional<QString> AddNodes(TreeNode* parent, const pugi::xml_node& element) {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const QString name = BaseName(child);
            // Keys are shared by the whole tree, so a name counts as repeated even under another
            // parent.
            if (tree_.Find(name)) return name;
            TreeNode* node = tree_.Add(parent, tvwChild, name, name);
            if (auto repeated = AddNodes(node, child)) return repeated;
            if (auto repeated = AddAttr(node, child)) return repeated;
        }
        return std::nullopt;
    }

private:
    std::optional<QString> AddAttr(TreeNode* node, const pugi::xml_node& element) {
        for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
            const QString name = QString::fromUtf8(attr.name());
            // The element's name goes in front, so two elements may have an attribute of the same
            // name: Caption in Form1 gets the key "Form1Caption".
            const QString key = node->Text() + name;
            if (tree_.Find(key)) return key;
            tree_.Add(node, tvwChild, key, name + " = " + QString::fromUtf8(attr.value()));
        }
        return std::nullopt;
    }

    TreeView& tree_;
};

// Where in the file the parse stopped, when it read the file, and why.
QString WhereAndWhy(const XmlParseError& error) {
    if (error.line == 0) return error.reason;
    return QStringLiteral("Line %1, position %2: %3").arg(error.line).arg(error.linePos).arg(error.reason);
}

}  // namespace

std::optional<QString> BuildLanguageTree(const pugi::xml_document& doc, TreeView& tree) {
    tree.Clear();
    TreeBuilder builder(tree);
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // The root gets no key and keeps its prefix. Only the elements below it have their
        // attributes listed.
        TreeNode* root = tree.Add(nullptr, tvwChild, TreeKey(), XmlName(child));
        if (auto repeated = builder.AddNodes(root, child)) return repeated;
    }
    return std::nullopt;
}

// Works on a document and a tree of its own and hands them over at the end, so after a failure the
// caller still has what was loaded before.
bool LoadLanguageFile(const QString& path, pugi::xml_document& doc, TreeView& tree, QWidget* owner) {
    pugi::xml_document loaded;
    TreeView built;
    std::optional<QString> repeated;
    const std::optional<XmlParseError> error = LoadXmlFile(loaded, path, kLanguageFileCeiling);
    // The tree is built only if the file was read; afterwards repeated tells which of the two
    // steps failed.
    if (error || (repeated = BuildLanguageTree(loaded, built))) {
        const QString why = repeated ? "The name " + *repeated + " is used twice." : WhereAndWhy(*error);
        MsgBox("Error loading xml file " + path + "\r\n" + why, vbOKOnly, QString(), owner);
        return false;
    }
    doc = std::move(loaded);
    tree.Swap(built);
    return true;
}

// Looks only at the second node, the place right after the root, where WritePrivateAttribute puts
// a new section. The texts are copied out before the node is removed.
std::optional<QStringList> TakePrivateSection(TreeView& tree) {
    if (tree.Count() < 3 || tree.Item(2)->Text() != QLatin1String("Private")) return std::nullopt;
    QStringList values;
    for (TreeNode* value = tree.Item(2)->Child(); value; value = value->Next()) values << value->Text();
    tree.Remove(2);
    return values;
}

// The text "Version = 1.2" gives "1.2" for the name "version". The cut is at the first equals
// sign, so the value may hold others; of several matches the last one counts.
std::optional<QString> PrivateValue(const QStringList& values, const QString& name) {
    std::optional<QString> found;
    for (const QString& text : values)
        if (text.left(name.size()).compare(name, Qt::CaseInsensitive) == 0 && text.contains('='))
            found = text.mid(text.indexOf('=') + 1).trimmed();
    return found;
}

bool WriteLanguageAttribute(pugi::xml_document& doc, const QString& section, const QString& name,
                            const QString& value) {
    // pugixml answers a lookup on an empty node with an empty one, so a section that does not
    // exist ends in the same false as an absent attribute. Nothing is created.
    pugi::xml_attribute attr =
        doc.document_element().child(Utf8(section).constData()).attribute(Utf8(name).constData());
    if (!attr) return false;
    attr.set_value(Utf8(value).constData());
    return true;
}

bool WritePrivateAttribute(pugi::xml_document& doc, const QString& name, const QString& value) {
    pugi::xml_node root = doc.document_element();
    if (!root) return false;
    pugi::xml_node section = root.child("Private");
    // Put first under the root, because TakePrivateSection finds the section only there.
    if (!section) section = root.prepend_child("Private");
    pugi::xml_attribute attr = section.attribute(Utf8(name).constData());
    if (!attr) attr = section.append_attribute(Utf8(name).constData());
    attr.set_value(Utf8(value).constData());
    return true;
}

// Appends without looking for a section of that name. The caller must know that there is none, as
// LoadLanguageFile refuses a file with a repeated name.
void AddLanguageSection(pugi::xml_document& doc, const QString& section, const QString& name, const QString& value) {
    pugi::xml_node root = doc.document_element();
    if (!root) return;
    root.append_child(Utf8(section).constData())
        .append_attribute(Utf8(name).constData())
        .set_value(Utf8(value).constData());
}

// The section must exist, or nothing happens. An attribute already there gets the new value
// instead of a twin.
void AddLanguageValue(pugi::xml_document& doc, const QString& section, const QString& name, const QString& value) {
    pugi::xml_node element = doc.document_element().child(Utf8(section).constData());
    if (!element) return;
    pugi::xml_attribute attr = element.attribute(Utf8(name).constData());
    if (!attr) attr = element.append_attribute(Utf8(name).constData());
    attr.set_value(Utf8(value).constData());
}

bool SaveLanguageFile(const pugi::xml_document& doc, const QString& path, QWidget* owner) {
    QString reason;
    // A document without a root is not written; the message then gives no reason.
    if (doc.document_element()) {
        // The same ceiling as on loading, so that a file too large to be read again is not
        // written.
        const FileWriteResult saved = SaveXmlFile(doc, path, kLanguageFileCeiling);
        if (saved) return true;
        reason = QStringLiteral("\r\n") +
                 NotWrittenText(saved, GetMsg(QStringLiteral("Form1"), 95,
                                              QStringLiteral("The program reads no language file of that size. Make "
                                                             "the file smaller by shortening its texts.")));
    }
    MsgBox("The language file " + path + " could not be saved." + reason, vbOKOnly | vbExclamation, QString(), owner);
    return false;
}
