/*
 * Wraps an element's tag as a parsed XML record; a change reaches the node only when Text() is
 * stored as its tag again, as SetExtraInfoAttr does.
 */
#include "project/ExtraInfo.h"

#include "platform/treeview.h"
#include "platform/xml.h"

ExtraInfo::ExtraInfo(const QString& tag) {
    // LoadXmlText returns an error, so an empty result means success. After a failure the reset
    // leaves no root, and lookups come back empty.
    parsed_ = !tag.trimmed().isEmpty() && !LoadXmlText(doc_, tag) && doc_.document_element();
    if (!parsed_) doc_.reset();
}

ExtraInfo ExtraInfo::New() {
    ExtraInfo record;
    record.doc_.append_child("Orvelline");
    // Without this, SetAttr and Text would do nothing on the fresh record.
    record.parsed_ = true;
    return record;
}

bool ExtraInfo::Has(const char* name) const { return Root().attribute(name); }

QString ExtraInfo::Attr(const char* name) const { return XmlAttr(Root(), name); }

void ExtraInfo::SetAttr(const char* name, const QString& value) {
    if (parsed_) SetXmlAttr(Root(), name, value);
}

void ExtraInfo::RemoveAttr(const char* name) { Root().remove_attribute(name); }

QString ExtraInfo::Text() const { return parsed_ ? XmlText(doc_) : QString(); }

QString ExtraInfoAttr(const QString& tag, const char* name) { return ExtraInfo(tag).Attr(name); }

bool SetExtraInfoAttr(TreeNode& node, const char* name, const QString& value) {
    ExtraInfo record(node.Tag());
    if (!record.Parsed()) return false;
    record.SetAttr(name, value);
    node.SetTag(record.Text());
    return true;
}
