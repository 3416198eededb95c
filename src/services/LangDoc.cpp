#include "services/LangDoc.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>

namespace {

// The file of a base name, ".xml.New" before ".xml"; empty when neither exists.
QString LanguageFilePath(const QString& baseName) {
    for (const char* ending : {".xml.New", ".xml"}) {
        const QString path = JoinPath(AppPath(), baseName + ending);
        if (FileExists(path)) return path;
    }
    return QString();
}

pugi::xml_document& Document() {
    static pugi::xml_document document;
    return document;
}

// The file the document was parsed from and its bytes then; forgotten when the
// document is handed out for changing.
struct ParsedFile {
    QString path;
    QByteArray bytes;
};
std::optional<ParsedFile>& Parsed() {
    static std::optional<ParsedFile> parsed;
    return parsed;
}

// Replaces the document only when the file parses. Start-up reads the saved
// language's file right after the English one, mostly the same file: a document
// already parsed from the same bytes is kept.
bool LoadLangFile(const QString& path) {
    QFile file(FileSystemPath(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (Parsed() && Parsed()->path == path && Parsed()->bytes == bytes) return true;
    pugi::xml_document loaded;
    if (LoadXmlBytes(loaded, bytes)) return false;
    Document() = std::move(loaded);
    Parsed() = ParsedFile{path, bytes};
    return true;
}

pugi::xml_node OwnSection(const QString& name) {
    return Document().document_element().child(name.toUtf8().constData());
}

// One text of a window that a language file can replace: the name of its
// attribute in the window's "_Design" element, and how it is read and set.
struct DesignText {
    QString name;
    std::function<QString()> read;
    std::function<void(const QString&)> write;
};
using DesignTextVisitor = std::function<void(const DesignText&)>;

const QString kToolTip = QStringLiteral("_ToolTipText");

QString ItemName(const QString& name, qsizetype item) { return name + '_' + QString::number(item); }

// A user control's caption is its property "Caption". Controls without a
// caption (text boxes, pictures, lists) have none.
std::optional<DesignText> Caption(QObject* control, const QString& name) {
    const QMetaObject* meta = control->metaObject();
    if (const int index = meta->indexOfProperty("Caption"); index >= 0 && meta->property(index).isWritable()) {
        const QMetaProperty caption = meta->property(index);
        return DesignText{name, [=] { return caption.read(control).toString(); },
                          [=](const QString& text) { caption.write(control, text); }};
    }
    if (auto* action = qobject_cast<QAction*>(control))
        return DesignText{name, [=] { return action->text(); }, [=](const QString& text) { action->setText(text); }};
    if (auto* menu = qobject_cast<QMenu*>(control))
        return DesignText{name, [=] { return menu->title(); }, [=](const QString& text) { menu->setTitle(text); }};
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return DesignText{name, [=] { return button->text(); }, [=](const QString& text) { button->setText(text); }};
    if (auto* label = qobject_cast<QLabel*>(control))
        return DesignText{name, [=] { return label->text(); }, [=](const QString& text) { label->setText(text); }};
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        return DesignText{name, [=] { return frame->title(); }, [=](const QString& text) { frame->setTitle(text); }};
    return std::nullopt;
}

// Menu items have no tooltip; every other control shows one.
std::optional<DesignText> ToolTip(QObject* control, const QString& name) {
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget || qobject_cast<QMenu*>(control)) return std::nullopt;
    return DesignText{name + kToolTip, [=] { return widget->toolTip(); },
                      [=](const QString& text) { widget->setToolTip(text); }};
}

void VisitCaptionAndToolTip(QObject* control, const QString& name, const DesignTextVisitor& visit) {
    if (auto text = Caption(control, name)) visit(*text);
    if (auto text = ToolTip(control, name)) visit(*text);
}

void VisitTabs(QTabBar* tabs, const QString& name, const DesignTextVisitor& visit) {
    for (int i = 0; i < tabs->count(); ++i) {
        const QString item = ItemName(name, i + 1);
        visit({item, [=] { return tabs->tabText(i); }, [=](const QString& text) { tabs->setTabText(i, text); }});
        visit({item + kToolTip, [=] { return tabs->tabToolTip(i); },
               [=](const QString& text) { tabs->setTabToolTip(i, text); }});
    }
}

void VisitColumnHeaders(QTreeWidget* list, const QString& name, const DesignTextVisitor& visit) {
    QTreeWidgetItem* header = list->headerItem();
    for (int i = 0; i < list->columnCount(); ++i)
        visit({ItemName(name, i + 1), [=] { return header->text(i); },
               [=](const QString& text) { header->setText(i, text); }});
}

void VisitToolbarButtons(QToolBar* toolbar, const QString& name, const DesignTextVisitor& visit) {
    const QList<QAction*> buttons = toolbar->actions();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAction* button = buttons[i];
        const QString item = ItemName(name, i + 1);
        visit({item, [=] { return button->text(); }, [=](const QString& text) { button->setText(text); }});
        visit({item + kToolTip, [=] { return button->toolTip(); },
               [=](const QString& text) { button->setToolTip(text); }});
    }
}

// A control-array member takes its texts under "<name>_<index>"; of the
// controls with items only a tab strip keeps its item texts there.
void VisitControl(QObject* control, const DesignTextVisitor& visit) {
    const QString kind = QString::fromLatin1(control->metaObject()->className());
    const QVariant index = control->property("Index");
    const bool single = !index.isValid();
    const QString name = single ? control->objectName() : ItemName(control->objectName(), index.toInt());
    if (auto* tabs = kind == "TabStrip" ? qobject_cast<QTabBar*>(control) : nullptr) VisitTabs(tabs, name, visit);
    else if (auto* list = single && kind == "ListView" ? qobject_cast<QTreeWidget*>(control) : nullptr)
        VisitColumnHeaders(list, name, visit);
    else if (auto* toolbar = single && kind == "Toolbar" ? qobject_cast<QToolBar*>(control) : nullptr)
        VisitToolbarButtons(toolbar, name, visit);
    else
        VisitCaptionAndToolTip(control, name, visit);
}

// Controls with items and user controls (classes that declare the class info
// "UserControl") keep their inner parts to themselves, and a window has texts of
// its own, also when it is docked inside another one (classes that declare the
// class info "Form"); menus are popups but hold items. A container control
// (class info "Container") holds its host's controls beside its own parts.
bool HoldsControls(QObject* object) {
    const QString kind = QString::fromLatin1(object->metaObject()->className());
    if (kind == "TabStrip" || kind == "ListView" || kind == "Toolbar") return false;
    const QMetaObject* meta = object->metaObject();
    if (meta->indexOfClassInfo("UserControl") >= 0 || meta->indexOfClassInfo("Form") >= 0) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    return !widget || !widget->isWindow() || qobject_cast<QMenu*>(object);
}

// The parts of a container control that belong to the control, not its host.
bool IsContainerPart(const QObject& parent, const QObject& child) {
    return parent.metaObject()->indexOfClassInfo("Container") >= 0 && child.property("ContainerPart").toBool();
}

void VisitControls(QObject& parent, const DesignTextVisitor& visit) {
    for (QObject* child : parent.children()) {
        if (IsContainerPart(parent, *child)) continue;
        if (!child->objectName().isEmpty()) VisitControl(child, visit);
        if (HoldsControls(child)) VisitControls(*child, visit);
    }
}

// Every text of the window a language file can replace, the window's caption first.
void VisitDesignTexts(QWidget& window, const DesignTextVisitor& visit) {
    QWidget* own = &window;
    visit({window.objectName(), [=] { return own->windowTitle(); },
           [=](const QString& text) { own->setWindowTitle(text); }});
    VisitControls(window, visit);
}

QString DesignSectionName(const QWidget& window) { return window.objectName() + "_Design"; }

}  // namespace

pugi::xml_document& LangDoc() {
    Parsed().reset();  // the caller may change it
    return Document();
}

QString& CurrentLang() {
    static QString baseName = LanguageBaseName("English");
    return baseName;
}

QString LanguageBaseName(const QString& language) { return language + '.' + AppExeName() + ".exe"; }

QString LanguageName(const QString& baseName) {
    const QString ending = LanguageBaseName(QString());
    return baseName.endsWith(ending) ? baseName.chopped(ending.size()) : baseName;
}

void LoadStartupLang() {
    CurrentLang() = LanguageBaseName("English");
    Document().reset();
    Parsed().reset();
    const QString path = LanguageFilePath(CurrentLang());
    if (!path.isEmpty()) LoadLangFile(path);
}

bool LoadNewLang(const QString& baseName, QWidget* mainWindow) {
    const QString path = LanguageFilePath(baseName);
    if (path.isEmpty() || !LoadLangFile(path)) return false;
    CurrentLang() = baseName;
    if (mainWindow) LoadTextForDesign(*mainWindow);
    return true;
}

QString GetMsg(const QString& owner, int number, const QString& english) {
    const pugi::xml_attribute message =
        OwnSection(owner + "_Module").attribute(("s" + QString::number(number)).toUtf8().constData());
    return message ? QString::fromUtf8(message.value()) : english;
}

void LoadTextForDesign(QWidget& window) {
    const pugi::xml_node design = OwnSection(DesignSectionName(window));
    if (!design) return;
    VisitDesignTexts(window, [&](const DesignText& text) {
        if (const pugi::xml_attribute attr = design.attribute(text.name.toUtf8().constData()))
            text.write(QString::fromUtf8(attr.value()));
    });
}

pugi::xml_node AppendDesignSection(pugi::xml_node root, QWidget& window) {
    pugi::xml_node design = root.append_child(DesignSectionName(window).toUtf8().constData());
    VisitDesignTexts(window, [&](const DesignText& text) {
        const QByteArray name = text.name.toUtf8();
        const QString value = text.read();
        if (value.isEmpty() || design.attribute(name.constData())) return;
        design.append_attribute(name.constData()).set_value(value.toUtf8().constData());
    });
    return design;
}
