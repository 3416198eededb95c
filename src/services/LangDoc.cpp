#include "services/LangDoc.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <optional>
#include <QAbstractButton>
#include <QAction>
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

// Replaces the document only when the file parses.
bool LoadLangFile(const QString& path) {
    pugi::xml_document loaded;
    if (LoadXmlFile(loaded, path)) return false;
    LangDoc() = std::move(loaded);
    return true;
}

pugi::xml_node OwnSection(const QString& name) { return LangDoc().document_element().child(name.toUtf8().constData()); }

// The texts of one window's "_Design" element.
class DesignTexts {
public:
    explicit DesignTexts(pugi::xml_node design) : design_(design) {}

    std::optional<QString> Text(const QString& name) const {
        const pugi::xml_attribute attr = design_.attribute(name.toUtf8().constData());
        if (!attr) return std::nullopt;
        return QString::fromUtf8(attr.value());
    }

private:
    pugi::xml_node design_;
};

// Menu items have no tooltip; every other control shows one.
void SetToolTip(QObject* control, const QString& text) {
    auto* widget = qobject_cast<QWidget*>(control);
    if (widget && !qobject_cast<QMenu*>(control)) widget->setToolTip(text);
}

// A user control's caption is its property "Caption". Controls without a
// caption (text boxes, pictures, lists) are left alone.
void SetCaption(QObject* control, const QString& text) {
    const QMetaObject* meta = control->metaObject();
    if (const int caption = meta->indexOfProperty("Caption"); caption >= 0 && meta->property(caption).isWritable())
        meta->property(caption).write(control, text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
}

void ApplyCaptionAndToolTip(QObject* control, const QString& name, const DesignTexts& texts) {
    if (auto text = texts.Text(name)) SetCaption(control, *text);
    if (auto text = texts.Text(name + "_ToolTipText")) SetToolTip(control, *text);
}

QString ItemName(const QString& name, qsizetype item) { return name + '_' + QString::number(item); }

void ApplyTabs(QTabBar& tabs, const QString& name, const DesignTexts& texts) {
    for (int i = 1; i <= tabs.count(); ++i) {
        if (auto text = texts.Text(ItemName(name, i))) tabs.setTabText(i - 1, *text);
        if (auto text = texts.Text(ItemName(name, i) + "_ToolTipText")) tabs.setTabToolTip(i - 1, *text);
    }
}

void ApplyColumnHeaders(QTreeWidget& list, const QString& name, const DesignTexts& texts) {
    for (int i = 1; i <= list.columnCount(); ++i)
        if (auto text = texts.Text(ItemName(name, i))) list.headerItem()->setText(i - 1, *text);
}

void ApplyToolbarButtons(QToolBar& toolbar, const QString& name, const DesignTexts& texts) {
    const QList<QAction*> buttons = toolbar.actions();
    for (qsizetype i = 1; i <= buttons.size(); ++i) {
        if (auto text = texts.Text(ItemName(name, i))) buttons[i - 1]->setText(*text);
        if (auto text = texts.Text(ItemName(name, i) + "_ToolTipText")) buttons[i - 1]->setToolTip(*text);
    }
}

// A control-array member takes its texts under "<name>_<index>"; of the
// controls with items only a tab strip keeps its item texts there.
void ApplyControl(QObject* control, const DesignTexts& texts) {
    const QString kind = QString::fromLatin1(control->metaObject()->className());
    const QVariant index = control->property("Index");
    const bool single = !index.isValid();
    const QString name = single ? control->objectName() : ItemName(control->objectName(), index.toInt());
    if (auto* tabs = kind == "TabStrip" ? qobject_cast<QTabBar*>(control) : nullptr) ApplyTabs(*tabs, name, texts);
    else if (auto* list = single && kind == "ListView" ? qobject_cast<QTreeWidget*>(control) : nullptr)
        ApplyColumnHeaders(*list, name, texts);
    else if (auto* toolbar = single && kind == "Toolbar" ? qobject_cast<QToolBar*>(control) : nullptr)
        ApplyToolbarButtons(*toolbar, name, texts);
    else
        ApplyCaptionAndToolTip(control, name, texts);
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

void ApplyToControls(QObject& parent, const DesignTexts& texts) {
    for (QObject* child : parent.children()) {
        if (IsContainerPart(parent, *child)) continue;
        if (!child->objectName().isEmpty()) ApplyControl(child, texts);
        if (HoldsControls(child)) ApplyToControls(*child, texts);
    }
}

}  // namespace

pugi::xml_document& LangDoc() {
    static pugi::xml_document document;
    return document;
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
    LangDoc().reset();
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
    const pugi::xml_node design = OwnSection(window.objectName() + "_Design");
    if (!design) return;
    const DesignTexts texts(design);
    if (auto caption = texts.Text(window.objectName())) window.setWindowTitle(*caption);
    ApplyToControls(window, texts);
}
