/*
 * Turns the text of a project copy into a MenuPlan: an XML structure of titles, languages, menus,
 * buttons and actions, plus the list of AVIs to embed with the frames, rectangles and highlights
 * expected in each. The copy is parsed, its objectIDs are indexed, its references are checked
 * against that index, and only then is the structure built by walking the copy from the top down.
 * Faults are gathered as texts in one shared list of reasons instead of stopping at the first, and
 * a list that has grown means no plan. Building relies on the index, so checking has to come
 * first.
 */
#include "MenuStructure.h"

#include "platform/xml.h"
#include "project/ProjectReferences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <QByteArrayList>
#include <string_view>
#include <unordered_map>

namespace {

// Element names of the copy match whatever their case, so "mediatrack" counts as "MediaTrack".
bool NameIs(const pugi::xml_node& node, const char* name) { return qstricmp(node.name(), name) == 0; }

// Looks at direct children only, in document order; text and comments between them are skipped.
// The vector holds node handles, not copies of the elements, so the document must outlive it.
std::vector<pugi::xml_node> Children(const pugi::xml_node& node, const char* name) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && NameIs(child, name)) found.push_back(child);
    return found;
}

// An empty node stands for "no such child". pugixml lets an empty node be searched and read like
// any other, giving empty results, so callers can chain lookups without testing each step.
pugi::xml_node FirstChild(const pugi::xml_node& node, const char* name) {
    const std::vector<pugi::xml_node> found = Children(node, name);
    return found.empty() ? pugi::xml_node() : found.front();
}

// Replaces pugixml's own attribute lookup, which is case-sensitive. The first match wins, and a
// missing attribute comes back as an empty handle.
pugi::xml_attribute Attribute(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (qstricmp(attribute.name(), name) == 0) return attribute;
    return {};
}

// A missing attribute and an empty one both give an empty string; callers that must tell them
// apart use Attribute instead.
QString Value(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(Attribute(node, name).value()).trimmed();
}

// Accepts plain decimal digits with blanks around them and nothing else. " 007 " gives 7, while
// "-1", "+1", "12a", the empty string and a number too large for long long give nothing.
std::optional<long long> IdNumber(const QString& text) {
    const QByteArray digits = text.trimmed().toLatin1();
    long long number = 0;
    const char* end = digits.constData() + digits.size();
    if (digits.isEmpty() || digits.front() == '-') return std::nullopt;
    const auto [stop, error] = std::from_chars(digits.constData(), end, number);
    // from_chars stops quietly at the first character that is no digit, so "12a" would pass as 12
    // without the test that the whole text was used.
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// A rule for one reference attribute: which elements its value may name. An empty targets list
// accepts any element, as long as it exists.
struct ReferenceKind {
    const char* attribute;  // lower case
    QByteArrayList targets;
    bool sameParent = false;  // an Action child of the element that names it
};

// The table is built once, on first use, and lives until the program ends, which is why KindOf may
// return pointers into it. A new entry needs its attribute name in lower case and the array size
// raised with it.
const std::array<ReferenceKind, 20>& ReferenceKinds() {
    static const std::array<ReferenceKind, 20> kinds{{
        {"translationlookupid", {"TranslationLookup"}},
        {"mediasourceid", {"MediaSource"}},
        {"titleid", {"Title"}},
        {"mediaobjectid", {"Chapter", "Title"}},
        {"menuid", {"DivXMediaMenu"}},
        {"startingmenuid", {"DivXMediaMenu"}},
        {"rootmenuid", {"DivXMediaMenu"}},
        {"buttonmenuid", {"ButtonMenu"}},
        {"startingmenuitemid", {"ButtonMenu"}},
        {"upaction", {"ButtonMenu"}},
        {"downaction", {"ButtonMenu"}},
        {"leftaction", {"ButtonMenu"}},
        {"rightaction", {"ButtonMenu"}},
        {"overlayid", {"MediaTrack"}},
        {"backgroundvideoid", {"MediaTrack"}},
        {"backgroundaudioid", {"MediaTrack"}},
        {"exitaction", {"Action"}, true},
        {"enteraction", {"Action"}, true},
        {"selectaction", {"Action"}, true},
        {"objectid", {}},
    }};
    return kinds;
}

// Null means the table has no rule for the attribute. CheckReference then asks only that the
// target exists.
const ReferenceKind* KindOf(const QString& attribute) {
    const QByteArray lower = attribute.trimmed().toLower().toLatin1();
    for (const ReferenceKind& kind : ReferenceKinds())
        if (lower == kind.attribute) return &kind;
    return nullptr;
}

// Reads the copy, checks it and writes the structure.
class CopyReader {
public:
    // Both arguments are kept by reference, so the document and the list must outlive the reader.
    CopyReader(const pugi::xml_document& copy, QStringList& reasons) : copy_(copy), reasons_(reasons) {}

    // Fills ids_, which Build needs for its lookups, so it has to run and succeed before Build.
    bool Check() {
        const pugi::xml_node root = copy_.document_element();
        if (!NameIs(root, "RidUZazadOdorezi")) {
            reasons_ << QStringLiteral("not a project copy: its root element is <%1>").arg(root.name());
            return false;
        }
        // Success is judged by whether the list grew, not by whether it is empty, because the
        // caller's list may already hold reasons.
        const qsizetype before = reasons_.size();
        IndexIds(root);
        // References are checked only against a complete index. With a rejected objectID missing
        // from it, each reference to that element would be reported as dangling too and hide the
        // real fault.
        if (reasons_.size() == before) CheckReferences(root);
        return reasons_.size() == before;
    }

    // The order of steps matters. Titles come first so that the first title's AVI leads
    // plan.sources. The menu sources follow, and only then the languages, because AddMenu and its
    // helpers hold pointers into plan.sources, which a later push_back could make invalid.
    void Build(MenuPlan& plan) {
        plan_ = &plan;
        pugi::xml_node top = plan.structure->append_child("DivXMenu");
        top.append_attribute("version") = "1";
        const pugi::xml_node root = copy_.document_element();
        const pugi::xml_node media = FirstChild(root, "Media");
        menuTracks_ = FirstChild(media, "MenuTracks");
        for (const pugi::xml_node& title : Children(media, "Title")) AddTitle(top, title, plan);
        // Has to stand before the menu sources are added: at this point the list holds title
        // sources only, so a copy with menus but no title is still caught.
        if (plan.sources.empty()) reasons_ << QStringLiteral("the project copy holds no title");
        for (const pugi::xml_node& source : Children(menuTracks_, "MediaSource")) AddSource(source, "menu", plan);
        for (const pugi::xml_node& language : Children(root, "LanguageMenus")) AddLanguage(top, language);
        // The first child is remembered once and every Avi is inserted before that same node,
        // which keeps the list's order. Sources A and B ahead of a Title give A, B, Title; asking
        // for the first child anew each time would give B, A, Title.
        pugi::xml_node before = top.first_child();
        for (const EmbeddedSource& source : plan.sources) {
            pugi::xml_node avi = before ? top.insert_child_before("Avi", before) : top.append_child("Avi");
            Set(avi, "source", QString::number(source.source));
            Set(avi, "kind", source.kind);
        }
    }

private:
    static QString Describe(const pugi::xml_node& node) {
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(node.name()), Value(node, "objectID"));
    }

    // The node is passed by value, but it is a handle, so the caller's element changes.
    // append_attribute does not look for an existing attribute of that name, so each name may be
    // set only once per element.
    static void Set(pugi::xml_node node, const char* name, const QString& value) {
        node.append_attribute(name) = value.toUtf8().constData();
    }

    // Calls visit for the node and every element below it, without recursion, as copies may nest deeply.
    template <typename Visit>
    static void ForEachElement(const pugi::xml_node& node, Visit visit) {
        // Adapts a callable to pugixml's tree walker. Returning true keeps the walk going; false
        // would end it early.
        struct Walker : pugi::xml_tree_walker {
            explicit Walker(Visit& v) : visit(v) {}
            bool for_each(pugi::xml_node& element) override {
                if (element.type() == pugi::node_element) visit(element);
                return true;
            }
            Visit& visit;
        } walker(visit);
        // traverse passes only the descendants to for_each, so the starting element needs its own
        // call.
        visit(node);
        pugi::xml_node start = node;
        start.traverse(walker);
    }

    // Maps each objectID to its element. Elements without the attribute are passed over, as not
    // every element has one. Identity goes by number, not spelling, so "7" and "07" count as the
    // same objectID given twice.
    void IndexIds(const pugi::xml_node& root) {
        ForEachElement(root, [&](const pugi::xml_node& element) {
            const pugi::xml_attribute id = Attribute(element, "objectID");
            if (!id) return;
            const std::optional<long long> number = IdNumber(QString::fromUtf8(id.value()));
            if (!number)
                reasons_ << QStringLiteral("bad objectID: <%1 objectID=\"%2\">").arg(element.name(), id.value());
            else if (!ids_.emplace(*number, element).second)
                reasons_ << QStringLiteral("objectID %1 given twice: %2 and %3")
                                .arg(*number)
                                .arg(Describe(ids_[*number]), Describe(element));
        });
    }

    void CheckReferences(const pugi::xml_node& root) {
        ForEachElement(root, [&](const pugi::xml_node& element) {
            for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
                 attribute = attribute.next_attribute())
                CheckReference(element, attribute);
        });
    }

    // Tests one attribute in three stages: its value must lead to an indexed element, that element
    // must be of a kind the table allows, and for enter, exit and select actions it must be a
    // direct child of the element that names it. For example, menuID="12" passes if element 12 is
    // a DivXMediaMenu and is a wrong reference if it is a ButtonMenu.
    void CheckReference(const pugi::xml_node& node, const pugi::xml_attribute& attribute) {
        const QString name = QString::fromUtf8(attribute.name());
        const QString value = QString::fromUtf8(attribute.value()).trimmed();
        if (!IsReferenceName(name) || RefersToNothing(value)) return;
        const QString where = QStringLiteral("%1 %2=\"%3\"").arg(Describe(node), name, value);
        const pugi::xml_node target = ById(value);
        // A value that is not a number ends here as well, since ById finds nothing for it.
        if (!target) {
            reasons_ << QStringLiteral("dangling reference: %1").arg(where);
            return;
        }
        const ReferenceKind* kind = KindOf(name);
        // No rule, or a rule without targets, means that any existing element will do.
        if (!kind || kind->targets.isEmpty()) return;
        bool named = false;
        for (const QByteArray& element : kind->targets) named = named || NameIs(target, element.constData());
        if (!named)
            reasons_ << QStringLiteral("wrong reference: %1 names a %2, not a %3")
                            .arg(where, QString::fromUtf8(target.name()),
                                 QString::fromLatin1(kind->targets.join(" or ")));
        else if (kind->sameParent && target.parent() != node)
            reasons_ << QStringLiteral("wrong reference: %1 names an Action of another element").arg(where);
    }

    // Looks up by number, so a reference written "07" finds the element whose objectID is "7".
    pugi::xml_node ById(const QString& value) const {
        const std::optional<long long> number = IdNumber(value);
        if (!number) return {};
        const auto found = ids_.find(*number);
        return found == ids_.end() ? pugi::xml_node() : found->second;
    }

    // The element an attribute refers to; none for "none", empty or a missing attribute.
    pugi::xml_node Target(const pugi::xml_node& node, const char* attribute) const {
        const QString value = Value(node, attribute);
        return RefersToNothing(value) ? pugi::xml_node() : ById(value);
    }

    // A reference as the structure writes it: the objectID in plain decimal, or "none".
    QString RefText(const pugi::xml_node& node, const char* attribute) const {
        const pugi::xml_node target = Target(node, attribute);
        // The number is taken from the target, not from the reference. Targets come out of ids_,
        // which holds only elements whose objectID parsed, so the dereference has a value.
        return target ? QString::number(*IdNumber(Value(target, "objectID"))) : QStringLiteral("none");
    }

    QString Id(const pugi::xml_node& node) const { return QString::number(*IdNumber(Value(node, "objectID"))); }

    // The name is the value of the first Translation in the TranslationLookup referred to. When
    // any link of that chain is missing, the empty nodes carry through and the name is an empty
    // string, without a reason.
    QString NameOf(const pugi::xml_node& node) const {
        return Value(FirstChild(Target(node, "translationLookupID"), "Translation"), "value");
    }

    // A frame number, rectangle value or highlight number: digits only.
    std::optional<long long> Whole(const pugi::xml_node& node, const char* attribute) {
        // A missing attribute reads as an empty string and is reported like any other value that
        // is no number.
        const QString value = Value(node, attribute);
        const std::optional<long long> number = IdNumber(value);
        if (!number)
            reasons_ << QStringLiteral("not a whole number: %1 %2=\"%3\"")
                            .arg(Describe(node), QString::fromUtf8(attribute), value);
        return number;
    }

    // The stream a trackID names in its AVI: the number it starts with.
    std::optional<int> StreamOf(const pugi::xml_node& track) {
        const QString trackID = Value(track, "trackID");
        qsizetype digits = 0;
        while (digits < trackID.size() && digits < 3 && trackID[digits].isDigit()) ++digits;
        if (digits > 0 && digits < trackID.size() && !trackID[digits].isDigit()) return trackID.first(digits).toInt();
        reasons_ << QStringLiteral("bad trackID: %1 trackID=\"%2\"").arg(Describe(track), trackID);
        return std::nullopt;
    }

    // The inclusive frame range of a video track, written into the structure
    // element; the embedded AVI must hold it.
    void AddFrames(pugi::xml_node written, const pugi::xml_node& track, EmbeddedSource* source, bool mayEndAtLength) {
        // All three values are read before the test below, so that one run reports every fault of
        // the track and not just the first.
        const std::optional<long long> first = Whole(track, "startFrame");
        const std::optional<long long> last = Whole(track, "endFrame");
        const std::optional<int> stream = StreamOf(track);
        if (!first || !last || !stream) return;
        // Equal numbers are allowed: since the end is inclusive, they mean a single frame. A range
        // in the wrong order is still written below, but the added reason makes
        // PlanFromProjectCopy drop the plan.
        if (*first > *last)
            reasons_
                << QStringLiteral("frames out of order: %1 frames %2-%3").arg(Describe(track)).arg(*first).arg(*last);
        Set(written, "startFrame", QString::number(*first));
        Set(written, "endFrame", QString::number(*last));
        // Only the range is recorded here; whether the AVI holds these frames can be told only
        // once it is read. A null source leaves just the attributes in the structure.
        if (source) source->frames.push_back({Describe(track), *stream, *first, *last, mayEndAtLength});
    }

    // Finds the plan's entry for a MediaSource, or null for an empty node or one that is not in
    // the list. The pointer goes into a vector and is good only until the next source is added.
    EmbeddedSource* Embedded(const pugi::xml_node& source) {
        const std::optional<long long> id = source ? IdNumber(Value(source, "objectID")) : std::nullopt;
        for (EmbeddedSource& embedded : plan_->sources)
            if (id && embedded.source == *id) return &embedded;
        return nullptr;
    }

    static bool TypeIs(const pugi::xml_node& track, const char* type) {
        return Value(track, "type").compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
    }

    // Adds an entry whose frames, buttons and highlights start empty and are filled while chapters
    // and menus are written. False means that nothing was added.
    bool AddSource(const pugi::xml_node& source, const char* kind, MenuPlan& plan) {
        const QString location = Value(source, "location");
        if (location.isEmpty()) {
            reasons_ << QStringLiteral("%1 has no location").arg(Describe(source));
            return false;
        }
        plan.sources.push_back({*IdNumber(Value(source, "objectID")), QString::fromLatin1(kind), location, {}, {}, {}});
        return true;
    }

    // The source goes into the plan before the chapters are written, because their frame ranges
    // are added to plan.sources.back(). A title without a usable source is left out of the
    // structure altogether, and its chapters are not looked at.
    void AddTitle(pugi::xml_node top, const pugi::xml_node& title, MenuPlan& plan) {
        const pugi::xml_node source = FirstChild(title, "MediaSource");
        if (!source) {
            reasons_ << QStringLiteral("%1 has no MediaSource").arg(Describe(title));
            return;
        }
        if (!AddSource(source, "title", plan)) return;
        pugi::xml_node written = top.append_child("Title");
        Set(written, "id", Id(title));
        Set(written, "name", NameOf(title));
        Set(written, "source", Id(source));
        Set(written, "defaultAudio", Value(title, "defaultAudioTrack"));
        Set(written, "defaultSubtitle", Value(title, "defaultSubtitleTrack"));
        for (const pugi::xml_node& chapter : Children(title, "Chapter")) {
            pugi::xml_node written_chapter = written.append_child("Chapter");
            Set(written_chapter, "id", Id(chapter));
            Set(written_chapter, "name", NameOf(chapter));
            pugi::xml_node video;
            // The first MediaTrack with a startFrame attribute counts as the chapter's video.
            // Attribute is used rather than Value, so an empty startFrame still selects the track
            // and is then reported by Whole.
            for (const pugi::xml_node& track : Children(chapter, "MediaTrack"))
                if (!video && Attribute(track, "startFrame")) video = track;
            if (video) AddFrames(written_chapter, video, &plan.sources.back(), false);
            else
                reasons_ << QStringLiteral("%1 has no video track").arg(Describe(chapter));
        }
    }

    // The starting and root menus are written as objectIDs, so they may name menus that are only
    // written further down.
    void AddLanguage(pugi::xml_node top, const pugi::xml_node& language) {
        pugi::xml_node written = top.append_child("Language");
        Set(written, "code", Value(language, "languageCode"));
        Set(written, "startingMenu", RefText(language, "startingMenuID"));
        Set(written, "rootMenu", RefText(language, "rootMenuID"));
        for (const pugi::xml_node& menu : Children(language, "DivXMediaMenu")) AddMenu(written, menu);
    }

    // The trackID is copied as it stands, while an empty node, meaning no such track, gives
    // "none".
    static QString TrackIdOf(const pugi::xml_node& track) {
        return track ? Value(track, "trackID") : QStringLiteral("none");
    }

    void AddMenu(pugi::xml_node language, const pugi::xml_node& menu) {
        pugi::xml_node written = language.append_child("Menu");
        Set(written, "id", Id(menu));
        Set(written, "type", Value(menu, "menuType"));
        Set(written, "name", Value(menu, "menuName"));
        // The menu's AVI is reached in two steps: backgroundVideoID names a MediaTrack, whose
        // mediaSourceID names the MediaSource. If the first step finds nothing, so does the
        // second.
        const pugi::xml_node video = Target(menu, "backgroundVideoID");
        const pugi::xml_node source = Target(video, "mediaSourceID");
        // The source must be a direct child of MenuTracks, since those are the ones Build adds to
        // the plan as menu sources. A title's own MediaSource is refused here.
        if (!source || source.parent() != menuTracks_)
            reasons_ << QStringLiteral("%1 has no background video among the menu tracks").arg(Describe(menu));
        else if (!TypeIs(video, "video"))
            reasons_ << QStringLiteral("wrong reference: %1 backgroundVideoID=\"%2\" names no video track")
                            .arg(Describe(menu), Value(menu, "backgroundVideoID"));
        Set(written, "source", source ? Id(source) : QStringLiteral("none"));
        Set(written, "video", TrackIdOf(video));
        // Only menu ranges pass true here, which lets their end equal the video's frame count;
        // chapters pass false.
        if (video && source) AddFrames(written, video, Embedded(source), true);
        Set(written, "audio", TrackIdOf(Target(menu, "backgroundAudioID")));
        const std::vector<pugi::xml_node> buttons = Children(menu, "ButtonMenu");
        // The menu's highlight track is taken from its first button. A menu without buttons, or
        // whose first button has no overlay, gets "none".
        Set(written, "highlights", TrackIdOf(buttons.empty() ? pugi::xml_node() : Target(buttons[0], "overlayID")));
        Set(written, "enterAction", RefText(menu, "enterAction"));
        Set(written, "exitAction", RefText(menu, "exitAction"));
        Set(written, "startingButton", RefText(menu, "startingMenuItemID"));
        for (const pugi::xml_node& button : buttons) AddButton(written, button, source);
        for (const pugi::xml_node& action : Children(menu, "Action")) AddAction(written, action);
    }

    // left top width height, whole numbers that the menu video must hold.
    void AddRectangle(pugi::xml_node written, const pugi::xml_node& rectangle, EmbeddedSource* source) {
        // Only the owner is given; the four numbers start at 0 from their defaults and are filled
        // through the pointers below.
        ButtonRectangle place{Describe(rectangle)};
        const std::pair<const char*, long long*> values[] = {
            {"left", &place.left}, {"top", &place.top}, {"width", &place.width}, {"height", &place.height}};
        QStringList text;
        bool whole = true;
        // The loop goes on after a bad value, so all four are checked and reported. The order of
        // the table is the order in the text: left 10, top 20, width 100, height 30 give rect="10
        // 20 100 30".
        for (const auto& [name, value] : values) {
            const std::optional<long long> number = Whole(rectangle, name);
            whole = whole && number;
            *value = number.value_or(0);
            text << QString::number(*value);
        }
        Set(written, "rect", text.join(' '));
        // A rectangle with a replaced 0 in it is not passed on, so that it cannot cause a second,
        // misleading message when the AVI is read.
        if (whole && source) source->buttons.push_back(place);
    }

    // The packet of the menu's highlight stream that holds the button's highlight.
    void AddHighlight(pugi::xml_node written, const pugi::xml_node& button, const pugi::xml_node& menuSource) {
        const pugi::xml_node overlay = Target(button, "overlayID");
        // A button without an overlay is allowed and is marked "none".
        if (!overlay) {
            Set(written, "highlight", QStringLiteral("none"));
            return;
        }
        // The overlay must be a subtitle track from the same MediaSource as the menu's background
        // video, because the highlight is looked for in that one AVI. The nodes are compared as
        // handles, so they must be the very same element.
        if (!TypeIs(overlay, "subtitle") || !menuSource || Target(overlay, "mediaSourceID") != menuSource) {
            reasons_ << QStringLiteral("wrong reference: %1 overlayID=\"%2\" names no subtitle track of its menu")
                            .arg(Describe(button), Value(button, "overlayID"));
            return;
        }
        // For an overlay track, startFrame is the packet's number in the stream: trackID="02sb"
        // with startFrame="3" means packet 3 of stream 2.
        const std::optional<long long> number = Whole(overlay, "startFrame");
        const std::optional<int> stream = StreamOf(overlay);
        if (!number || !stream) return;
        Set(written, "highlight", QString::number(*number));
        if (EmbeddedSource* source = Embedded(menuSource))
            source->highlights.push_back({Describe(button), *stream, *number});
    }

    void AddButton(pugi::xml_node menu, const pugi::xml_node& button, const pugi::xml_node& menuSource) {
        pugi::xml_node written = menu.append_child("Button");
        Set(written, "id", Id(button));
        const std::vector<pugi::xml_node> rectangles = Children(button, "MenuRectangle");
        // A button must have a rectangle, and when it has several the last one counts.
        if (rectangles.empty()) reasons_ << QStringLiteral("%1 has no MenuRectangle").arg(Describe(button));
        else
            AddRectangle(written, rectangles.back(), Embedded(menuSource));
        AddHighlight(written, button, menuSource);
        Set(written, "up", RefText(button, "upAction"));
        Set(written, "down", RefText(button, "downAction"));
        Set(written, "left", RefText(button, "leftAction"));
        Set(written, "right", RefText(button, "rightAction"));
        Set(written, "selectAction", RefText(button, "selectAction"));
        for (const pugi::xml_node& action : Children(button, "Action")) AddAction(written, action);
    }

    // Serves both play and resume steps. mediaObjectID may name a chapter or a whole title; a
    // title gives chapter "none", leaving titleID alone to say what plays.
    void AddPlayStep(pugi::xml_node step, const pugi::xml_node& action) {
        const pugi::xml_node title = Target(action, "titleID");
        const pugi::xml_node object = Target(action, "mediaObjectID");
        const bool chapter = object && NameIs(object, "Chapter");
        // The reference table can only tell that the target is a chapter. Whether it belongs to
        // the title named beside it is checked here, and a chapter given without a title fails as
        // well.
        if (chapter && object.parent() != title)
            reasons_ << QStringLiteral("wrong reference: %1 names a chapter of another title").arg(Describe(action));
        Set(step, "title", RefText(action, "titleID"));
        Set(step, "chapter", chapter ? Id(object) : QStringLiteral("none"));
    }

    // Maps the element name of a step to the short kind used in the structure. An unknown element
    // is reported rather than skipped, so that no step of an action gets lost unnoticed. A new
    // kind needs an entry here and, unless it carries a title and a track, a branch below.
    void AddStep(pugi::xml_node written, const pugi::xml_node& action) {
        static const std::array<std::pair<const char*, const char*>, 6> kinds{{
            {"MenuTransitionAction", "menu"},
            {"ButtonTransitionAction", "button"},
            {"PlayAction", "play"},
            {"PlayFromCurrentOffsetAction", "resume"},
            {"AudioSelectAction", "audio"},
            {"SubtitleSelectAction", "subtitle"},
        }};
        const auto kind =
            std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return NameIs(action, k.first); });
        if (kind == kinds.end()) {
            reasons_ << QStringLiteral("unknown action %1").arg(Describe(action));
            return;
        }
        pugi::xml_node step = written.append_child("Step");
        Set(step, "kind", QString::fromLatin1(kind->second));
        const QString what = QString::fromLatin1(kind->second);
        if (what == "menu") Set(step, "menu", RefText(action, "menuID"));
        else if (what == "button")
            Set(step, "button", RefText(action, "buttonMenuID"));
        else if (what == "play" || what == "resume")
            AddPlayStep(step, action);
        else {
            // What remains is audio and subtitle selection. The track is copied as written and not
            // looked up, as trackID is a name within the title's AVI and not an objectID.
            Set(step, "title", RefText(action, "titleID"));
            Set(step, "track", Value(action, "trackID"));
        }
    }

    // Used for the actions of menus and of buttons alike. The steps keep the order they have in
    // the copy.
    void AddAction(pugi::xml_node owner, const pugi::xml_node& action) {
        pugi::xml_node written = owner.append_child("Action");
        Set(written, "id", Id(action));
        for (pugi::xml_node step = action.first_child(); step; step = step.next_sibling())
            if (step.type() == pugi::node_element) AddStep(written, step);
    }

    const pugi::xml_document& copy_;
    QStringList& reasons_;
    // Filled by IndexIds and only read afterwards; the nodes are handles into copy_.
    std::unordered_map<long long, pugi::xml_node> ids_;
    // Set by Build before any menu is written; empty when the copy has no MenuTracks.
    pugi::xml_node menuTracks_;
    // Points to the caller's plan, is null until Build sets it, and is read only by Embedded.
    MenuPlan* plan_ = nullptr;
};

}  // namespace

std::optional<MenuPlan> PlanFromProjectCopy(const QByteArray& text, const QString& copyName, QStringList& reasons) {
    pugi::xml_document copy;
    if (const std::optional<XmlParseError> error = LoadXmlText(copy, QString::fromUtf8(text))) {
        reasons << QStringLiteral("project copy does not parse: %1: line %2, position %3: %4")
                       .arg(copyName)
                       .arg(error->line)
                       .arg(error->linePos)
                       .arg(error->reason);
        return std::nullopt;
    }
    // Taken after parsing, so that only reasons from checking and building decide the result and
    // whatever the caller had in the list does not.
    const qsizetype before = reasons.size();
    CopyReader reader(copy, reasons);
    if (!reader.Check()) return std::nullopt;
    // The structure is held by pointer, so it stays at its address when the plan is moved out.
    // Nothing in the plan points into the local copy, which ends with this function.
    MenuPlan plan{std::make_unique<pugi::xml_document>(), {}};
    reader.Build(plan);
    if (reasons.size() > before) return std::nullopt;
    return plan;
}

// The attribute can be looked up by its exact name here, because Build wrote it in that spelling.
// The result is an empty node when no Avi has this source.
pugi::xml_node AviEntry(const pugi::xml_document& structure, long long source) {
    for (const pugi::xml_node& avi : Children(structure.document_element(), "Avi"))
        if (avi.attribute("source").as_llong() == source) return avi;
    return {};
}
