#include "services/LangDoc.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/xml.h"

#include <cstring>
#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>

namespace {

// The file of a base name, ".xml.New" before ".xml"; empty when neither is
// there. A folder named ".xml.New" is no file to be preferred; otherwise what
// the name leads to is the file, read or refused as it is.
QString LanguageFilePath(const QString& baseName) {
    const QString preferred = JoinPath(AppPath(), baseName + ".xml.New");
    if (const QFileInfo entry(preferred); entry.exists() && !entry.isDir()) return preferred;
    const QString path = JoinPath(AppPath(), baseName + ".xml");
    return QFileInfo::exists(path) ? path : QString();
}

pugi::xml_document& Document() {
    static pugi::xml_document document;
    return document;
}

// Counts the document's replacements and hand-outs for changing.
quint64& Generation() {
    static quint64 generation = 0;
    return generation;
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

// A language file that could not be read, and why.
struct UnreadFile {
    QString path;
    QString why;
    bool operator==(const UnreadFile&) const = default;
};

// What the start-up's first read, of the English file, could not read: the
// start-up's read of the saved language right after it, mostly of the same
// file, does not tell that again. Forgotten once so passed over, and when the
// start-up has put its texts on the main window.
std::optional<UnreadFile>& UnreadAtStart() {
    static std::optional<UnreadFile> unread;
    return unread;
}

void TellUnread(const UnreadFile& unread, QWidget* owner) {
    MsgBox(GetMsg(QStringLiteral("Form1"), 90, QStringLiteral("The language file could not be read:")) +
               QStringLiteral("\n") + unread.path + QStringLiteral("\n\n") + unread.why,
           vbExclamation, AppTitle(), owner);
}

// Replaces the document only when the file parses; one that does not is passed
// over, and one that cannot be read is told, in the system's words, with what
// its name leads to instead of a file, or with its size when it is too large.
// Start-up reads the saved language's file right after the English one, mostly
// the same file: a document already parsed from the same bytes is kept, and a
// file that could not be read is told once.
enum class LangFileLoad { Loaded, Missing, Unread, Unparsed };

LangFileLoad LoadLangFile(const QString& path, QWidget* owner, bool atStart = false) {
    UnreadFile unread{path, QString()};
    const std::optional<QByteArray> read = ReadRegularFile(path, kLanguageFileCeiling, &unread.why);
    if (!read) {
        if (UnreadAtStart() == unread) UnreadAtStart().reset();
        else
            TellUnread(unread, owner);
        if (atStart) UnreadAtStart() = unread;
        return LangFileLoad::Unread;
    }
    const QByteArray& bytes = *read;
    if (Parsed() && Parsed()->path == path && Parsed()->bytes == bytes) return LangFileLoad::Loaded;
    pugi::xml_document loaded;
    if (LoadXmlBytes(loaded, bytes)) return LangFileLoad::Unparsed;
    Document() = std::move(loaded);
    ++Generation();
    Parsed() = ParsedFile{path, bytes};
    return LangFileLoad::Loaded;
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
// captionProperty: the index of the class's writable property "Caption", or -1.
std::optional<DesignText> Caption(QObject* control, const QString& name, int captionProperty) {
    if (captionProperty >= 0) {
        const QMetaProperty caption = control->metaObject()->property(captionProperty);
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

void VisitCaptionAndToolTip(QObject* control, const QString& name, int captionProperty,
                            const DesignTextVisitor& visit) {
    if (auto text = Caption(control, name, captionProperty)) visit(*text);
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

enum class Items { None, TabStrip, ListView, Toolbar };

// What the walk asks of a class. A window holds hundreds of controls of a few
// dozen classes, so each class is looked at once.
struct ClassFacts {
    Items items = Items::None;
    bool ownsInnerControls = false;  // controls with items, user controls and windows of their own
    bool container = false;
    int index = -1;    // a declared property "Index"
    int caption = -1;  // a writable property "Caption"
};

ClassFacts FindFacts(const QMetaObject* meta) {
    ClassFacts facts;
    const char* kind = meta->className();
    if (std::strcmp(kind, "TabStrip") == 0) facts.items = Items::TabStrip;
    else if (std::strcmp(kind, "ListView") == 0)
        facts.items = Items::ListView;
    else if (std::strcmp(kind, "Toolbar") == 0)
        facts.items = Items::Toolbar;
    facts.ownsInnerControls =
        facts.items != Items::None || meta->indexOfClassInfo("UserControl") >= 0 || meta->indexOfClassInfo("Form") >= 0;
    facts.container = meta->indexOfClassInfo("Container") >= 0;
    facts.index = meta->indexOfProperty("Index");
    if (const int caption = meta->indexOfProperty("Caption"); caption >= 0 && meta->property(caption).isWritable())
        facts.caption = caption;
    return facts;
}

// Classes are compiled in, so their facts hold for the whole run.
ClassFacts Facts(const QObject* object) {
    static QHash<const QMetaObject*, ClassFacts> known;
    const QMetaObject* meta = object->metaObject();
    auto found = known.constFind(meta);
    if (found == known.cend()) found = known.insert(meta, FindFacts(meta));
    return *found;
}

// The controls a start-up pass put texts on, each watched so that one deleted
// and another made at its address is not taken for it.
using AppliedControls = QHash<const QObject*, QPointer<const QObject>>;

bool WasApplied(const AppliedControls& applied, const QObject* control) {
    const auto found = applied.constFind(control);
    return found != applied.cend() && found->data() == control;
}

// Walks a window's texts in a fixed order: the window's caption, then its
// controls depth-first in child order.
class DesignWalk {
public:
    explicit DesignWalk(const DesignTextVisitor& visit) : visit_(visit) {}

    // Notes every control visited.
    void RecordInto(AppliedControls& applied) { record_ = &applied; }
    // Leaves out controls already given their texts; controls with items are
    // visited whole, as items may have been added to them.
    void Skip(const AppliedControls& applied) { skip_ = &applied; }

    void Window(QWidget& window) {
        if (Visits(&window, ClassFacts())) {
            QWidget* own = &window;
            visit_({window.objectName(), [=] { return own->windowTitle(); },
                    [=](const QString& text) { own->setWindowTitle(text); }});
        }
        Controls(window);
    }

    // A control and the controls it holds, as the window's walk reaches them.
    void Part(QObject& part) {
        const ClassFacts facts = Facts(&part);
        if (!part.objectName().isEmpty() && Visits(&part, facts)) Control(&part, facts);
        if (HoldsControls(&part, facts)) Controls(part);
    }

private:
    bool Visits(const QObject* control, const ClassFacts& facts) {
        if (record_) record_->insert(control, control);
        return !skip_ || facts.items != Items::None || !WasApplied(*skip_, control);
    }

    // Controls with items and user controls (classes that declare the class
    // info "UserControl") keep their inner parts to themselves, and a window has
    // texts of its own, also when it is docked inside another one (classes that
    // declare the class info "Form"); menus are popups but hold items. A
    // container control (class info "Container") holds its host's controls
    // beside its own parts.
    bool HoldsControls(QObject* object, const ClassFacts& facts) const {
        if (facts.ownsInnerControls) return false;
        auto* widget = qobject_cast<QWidget*>(object);
        return !widget || !widget->isWindow() || qobject_cast<QMenu*>(object);
    }

    QVariant Index(QObject* control, const ClassFacts& facts) const {
        if (facts.index >= 0) return control->metaObject()->property(facts.index).read(control);
        return control->dynamicPropertyNames().contains("Index") ? control->property("Index") : QVariant();
    }

    void Controls(QObject& parent) {
        const bool container = Facts(&parent).container;
        for (QObject* child : parent.children())
            if (!container || !child->property("ContainerPart").toBool()) Part(*child);
    }

    // A control-array member takes its texts under "<name>_<index>"; of the
    // controls with items only a tab strip keeps its item texts there.
    void Control(QObject* control, const ClassFacts& facts) {
        const QVariant index = Index(control, facts);
        const bool single = !index.isValid();
        const QString name = single ? control->objectName() : ItemName(control->objectName(), index.toInt());
        if (auto* tabs = facts.items == Items::TabStrip ? qobject_cast<QTabBar*>(control) : nullptr)
            VisitTabs(tabs, name, visit_);
        else if (auto* list = single && facts.items == Items::ListView ? qobject_cast<QTreeWidget*>(control) : nullptr)
            VisitColumnHeaders(list, name, visit_);
        else if (auto* toolbar = single && facts.items == Items::Toolbar ? qobject_cast<QToolBar*>(control) : nullptr)
            VisitToolbarButtons(toolbar, name, visit_);
        else
            VisitCaptionAndToolTip(control, name, facts.caption, visit_);
    }

    const DesignTextVisitor& visit_;
    AppliedControls* record_ = nullptr;
    const AppliedControls* skip_ = nullptr;
};

QString DesignSectionName(const QWidget& window) { return window.objectName() + "_Design"; }

// Puts the texts of the window's section on what walk walks. Names are looked
// up in a table of the section made once: a window asks for hundreds of names,
// most of which the section lacks.
void PutTexts(QWidget& window, const std::function<void(DesignWalk&)>& walk) {
    const pugi::xml_node design = OwnSection(DesignSectionName(window));
    if (!design) return;
    QHash<QString, const char*> texts;
    for (const pugi::xml_attribute attr : design.attributes()) {
        const QString name = QString::fromUtf8(attr.name());
        if (!texts.contains(name)) texts.insert(name, attr.value());  // the first of a name counts
    }
    const DesignTextVisitor put = [&](const DesignText& text) {
        if (const auto found = texts.constFind(text.name); found != texts.cend()) text.write(QString::fromUtf8(*found));
    };
    DesignWalk designWalk(put);
    walk(designWalk);
}

// The main window while start-up gives it its texts, and what its last
// LoadTextForDesign put them on from which document.
struct StartupApplied {
    const QWidget* window;
    std::optional<quint64> generation;
    AppliedControls controls;
};
std::optional<StartupApplied>& StartupRecord() {
    static std::optional<StartupApplied> record;
    return record;
}

}  // namespace

pugi::xml_document& LangDoc() {
    Parsed().reset();  // the caller may change it
    ++Generation();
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
    ++Generation();
    Parsed().reset();
    UnreadAtStart().reset();
    const QString path = LanguageFilePath(CurrentLang());
    if (!path.isEmpty()) LoadLangFile(path, nullptr, true);
}

bool LoadNewLang(const QString& baseName, QWidget* mainWindow, bool* unread) {
    const QString path = LanguageFilePath(baseName);
    const LangFileLoad load = path.isEmpty() ? LangFileLoad::Missing : LoadLangFile(path, mainWindow);
    if (unread) *unread = load == LangFileLoad::Unread;
    if (load != LangFileLoad::Loaded) return false;
    CurrentLang() = baseName;
    if (!mainWindow) return true;
    const std::optional<StartupApplied>& startup = StartupRecord();
    if (startup && startup->window == mainWindow && startup->generation == Generation())
        PutTexts(*mainWindow, [&](DesignWalk& walk) {
            walk.Skip(startup->controls);
            walk.Window(*mainWindow);
        });
    else
        LoadTextForDesign(*mainWindow);
    return true;
}

QString GetMsg(const QString& owner, int number, const QString& english) {
    const pugi::xml_attribute message =
        OwnSection(owner + "_Module").attribute(("s" + QString::number(number)).toUtf8().constData());
    return message ? QString::fromUtf8(message.value()) : english;
}

void LoadTextForDesign(QWidget& window) {
    PutTexts(window, [&](DesignWalk& walk) {
        std::optional<StartupApplied>& startup = StartupRecord();
        if (startup && startup->window == &window) {
            startup->generation = Generation();
            startup->controls.clear();
            walk.RecordInto(startup->controls);
        }
        walk.Window(window);
    });
}

void LoadTextForDesign(QWidget& window, QObject& part) {
    PutTexts(window, [&](DesignWalk& walk) { walk.Part(part); });
}

StartupTexts::StartupTexts(QWidget& mainWindow) { StartupRecord() = StartupApplied{&mainWindow, std::nullopt, {}}; }

StartupTexts::~StartupTexts() {
    StartupRecord().reset();
    UnreadAtStart().reset();
}

pugi::xml_node AppendDesignSection(pugi::xml_node root, QWidget& window) {
    pugi::xml_node design = root.append_child(DesignSectionName(window).toUtf8().constData());
    const DesignTextVisitor append = [&](const DesignText& text) {
        const QByteArray name = text.name.toUtf8();
        const QString value = text.read();
        if (value.isEmpty() || design.attribute(name.constData())) return;
        design.append_attribute(name.constData()).set_value(value.toUtf8().constData());
    };
    DesignWalk(append).Window(window);
    return design;
}
