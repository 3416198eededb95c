/*
 * Builds complete project texts in memory, either as one fixed literal or by appending elements to
 * a growing string. Both generators take object IDs from the counter in ProjectText, so the order
 * of the calls decides which element gets which ID. An element is often named by an attribute
 * before it is written itself; its ID is then taken early and kept until its turn comes. The
 * translation table is written first, then the media with the menu tracks, then the menus, and
 * each part uses IDs gathered by the ones before it. The same shape gives the same text each time.
 */
#pragma once
// Project files for the tests and the benchmark: one written by hand in the
// format's own form, and generated ones of any size. Both are in the exact form
// the writer produces (double quotes, no white space between elements, comments
// framed by blanks), so loading and saving them gives the same text.

#include <algorithm>
#include <string>
#include <vector>

// A small complete project: a title with an audio track and a chapter, a menu
// video, one menu with one button, ExtraInfo comments and descriptive comments.
inline const char* HandWrittenProject() {
    // The object IDs run from 1 to 25 without a repeat, though not in document order, and the
    // references depend on them: button 19 names overlay track 21 and action 23, and the comment
    // in track 21 names rectangle 20. A new element needs an unused ID. The records inside
    // comments use single quotes in some places and double quotes in others, and a comment's text
    // must come back just as it stands.
    return "<RidUZazadOdorezi menuVersion=\"1\" objectID=\"1\" defaultMenuLanguage=\"en\" version=\"1.0\">"
           "<TranslationTable objectID=\"3\">"
           "<TranslationLookup objectID=\"4\"><Translation objectID=\"5\" languageCode=\"en\" value=\"Main Feature\"/>"
           "</TranslationLookup>"
           "<TranslationLookup objectID=\"9\"><Translation objectID=\"10\" languageCode=\"en\" value=\"Audio 1\"/>"
           "</TranslationLookup>"
           "</TranslationTable>"
           "<Media objectID=\"2\">"
           "<Title objectID=\"6\" translationLookupID=\"4\" defaultAudioTrack=\"01wb\" defaultSubtitleTrack=\"none\">"
           "<MediaSource objectID=\"7\" mediaType=\"featureAvi\" location=\"movie.avi\"/>"
           "<MediaTrack objectID=\"8\" mediaSourceID=\"7\" trackID=\"00dc\" startFrame=\"0\" endFrame=\"1000\""
           " type=\"video\"/>"
           "<MediaTrack objectID=\"11\" mediaSourceID=\"7\" trackID=\"01wb\" languageCode=\"en\" strn=\"Audio 1\""
           " translationLookupID=\"9\" type=\"Audio\"/>"
           "<!-- -> Chapter 1 -->"
           "<Chapter objectID=\"12\" translationLookupID=\"4\">"
           "<MediaTrack objectID=\"13\" mediaSourceID=\"7\" sourceTrackID=\"none\" trackID=\"00dc\" startFrame=\"0\""
           " endFrame=\"500\" type=\"video\"/>"
           "</Chapter>"
           "</Title>"
           "<MenuTracks objectID=\"14\">"
           "<MediaSource objectID=\"15\" mediaType=\"menuAvi\" location=\"C:\\menus\\menu.avi\"/>"
           "<MediaTrack objectID=\"16\" mediaSourceID=\"15\" sourceTrackID=\"none\" trackID=\"00dc\" startFrame=\"0\""
           " endFrame=\"100\" type=\"video\"><!-- <Orvelline Buttons='1' menuID='18'/> --></MediaTrack>"
           "<MediaTrack objectID=\"21\" mediaSourceID=\"15\" sourceTrackID=\"none\" trackID=\"01sb\" startFrame=\"0\""
           " endFrame=\"0\" type=\"subtitle\"><!-- <Orvelline rectID='20'/> --></MediaTrack>"
           "</MenuTracks>"
           "</Media>"
           "<LanguageMenus objectID=\"17\" languageCode=\"en\" startingMenuID=\"18\" rootMenuID=\"none\">"
           "<!-- -> Menu (Main) -->"
           "<DivXMediaMenu objectID=\"18\" backgroundVideoID=\"16\" backgroundAudioID=\"none\" menuType=\"title\""
           " menuName=\"Main\" exitAction=\"22\" startingMenuItemID=\"19\">"
           "<!-- <Orvelline Color1=\"255\" Color2=\"65280\" Color3=\"16711680\" frame=\"-1\" lock=\"0\"/> -->"
           "<ButtonMenu objectID=\"19\" overlayID=\"21\" selectAction=\"23\">"
           "<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> -->"
           "<MenuRectangle objectID=\"20\" left=\"10\" top=\"20\" width=\"100\" height=\"40\"/>"
           "<Action objectID=\"23\"><PlayAction objectID=\"24\" titleID=\"6\" mediaObjectID=\"12\"/></Action>"
           "</ButtonMenu>"
           "<Action objectID=\"22\"><MenuTransitionAction objectID=\"25\" menuID=\"18\"/></Action>"
           "</DivXMediaMenu>"
           "</LanguageMenus>"
           "</RidUZazadOdorezi>";
}

// GeneratedProject reads the first menu and each menu's first button, so menus and buttonsPerMenu
// must be at least 1. Zero titles or chapters only leave their loops empty.
struct ProjectShape {
    int titles = 1;
    int chaptersPerTitle = 1;
    int menus = 1;
    int buttonsPerMenu = 1;
    int idStep = 1;  // from one objectID to the next
};

// Writes elements in the writer's form: double quotes, nothing between them.
// Values are given as they stand in the file, escaped.
struct ProjectText {
    using Attributes = std::vector<std::pair<const char*, std::string>>;
    // The text so far. It is only appended to, so elements must be written in document order.
    std::string out;
    // The ID the next call of id() hands out.
    int nextId = 1;
    int idStep = 1;  // from one objectID to the next

    // Hands out the current ID and moves the counter on by idStep: a step of 3 gives 1, 4, 7. Each
    // call uses up an ID, so a result needed twice has to be stored.
    std::string id() {
        const int taken = nextId;
        nextId += idStep;
        return std::to_string(taken);
    }
    // Attributes are written in the order given. With empty set the element is complete and takes
    // no close(); otherwise the caller writes the content and then calls close() with the same
    // name. For example, "Action" with objectID 23 and empty false gives <Action objectID="23">.
    void open(const char* name, const Attributes& attributes, bool empty) {
        out += '<';
        out += name;
        for (const auto& [attribute, value] : attributes) out += std::string(" ") + attribute + "=\"" + value + '"';
        out += empty ? "/>" : ">";
    }
    // A media track of a title's source with the next objectID; a chapter's
    // names no source track. details stand between its trackID and its type.
    void track(const std::string& source, bool inChapter, const char* trackId, const Attributes& details,
               const char* type) {
        // The ID is taken here, so callers do not pass one and each track moves the counter on by
        // one step.
        Attributes attributes = {{"objectID", id()}, {"mediaSourceID", source}};
        // Added at this point because it has to stand between mediaSourceID and trackID.
        if (inChapter) attributes.emplace_back("sourceTrackID", "none");
        attributes.emplace_back("trackID", trackId);
        attributes.insert(attributes.end(), details.begin(), details.end());
        attributes.emplace_back("type", type);
        open("MediaTrack", attributes, true);
    }
    // Nothing keeps track of the open elements, so the caller must close the innermost one first.
    void close(const char* name) { out += std::string("</") + name + '>'; }
    // The text goes in unescaped and must not contain two dashes in a row, which XML forbids
    // inside a comment.
    void comment(const std::string& text) { out += "<!-- " + text + " -->"; }
};

// A project of the given shape; each element carries the next objectID.
inline std::string GeneratedProject(const ProjectShape& shape) {
    ProjectText text;
    text.idStep = shape.idStep;
    // A reference to the text being built, so comments appended by hand fall in sequence with the
    // elements that open and close write.
    std::string& out = text.out;
    auto id = [&text] { return text.id(); };
    auto open = [&text](const char* name, const ProjectText::Attributes& attributes, bool empty) {
        text.open(name, attributes, empty);
    };
    auto close = [&text](const char* name) { text.close(name); };

    open("RidUZazadOdorezi",
         {{"menuVersion", "1"}, {"objectID", id()}, {"defaultMenuLanguage", "en"}, {"version", "1.0"}}, false);
    // Both IDs are taken before either element is written. With a step of 1 the root is 1, Media 2
    // and TranslationTable 3, although the table comes first in the text.
    const std::string media = id(), table = id();
    open("TranslationTable", {{"objectID", table}}, false);
    std::vector<std::string> lookups;
    // One flat list holds the lookups of all titles: each title's own, followed by those of its
    // chapters. With 2 titles of 3 chapters there are 8, and title 1 starts at slot 4.
    for (int t = 0; t < shape.titles * (shape.chaptersPerTitle + 1); ++t) {
        lookups.push_back(id());
        open("TranslationLookup", {{"objectID", lookups.back()}}, false);
        open("Translation", {{"objectID", id()}, {"languageCode", "en"}, {"value", "Name " + std::to_string(t)}}, true);
        close("TranslationLookup");
    }
    close("TranslationTable");

    open("Media", {{"objectID", media}}, false);
    for (int t = 0; t < shape.titles; ++t) {
        const std::string title = id(), source = id();
        // Points at the title's own lookup, so lookup[c + 1] below is the one of chapter c. The
        // list is complete by now; adding to it would invalidate this iterator.
        const auto lookup = lookups.begin() + t * (shape.chaptersPerTitle + 1);
        open("Title",
             {{"objectID", title},
              {"translationLookupID", *lookup},
              {"defaultAudioTrack", "01wb"},
              {"defaultSubtitleTrack", "none"}},
             false);
        open("MediaSource",
             {{"objectID", source},
              {"mediaType", "featureAvi"},
              {"location", "D:\\movies\\title " + std::to_string(t) + ".avi"}},
             true);
        // The title and each chapter have the same English audio track.
        const ProjectText::Attributes english = {
            {"languageCode", "en"}, {"strn", "English"}, {"translationLookupID", *lookup}};
        text.track(source, false, "00dc", {{"startFrame", "0"}, {"endFrame", "90000"}}, "video");
        text.track(source, false, "01wb", english, "audio");
        for (int c = 0; c < shape.chaptersPerTitle; ++c) {
            out += "<!-- -> Chapter " + std::to_string(c + 1) + " -->";
            open("Chapter", {{"objectID", id()}, {"translationLookupID", lookup[c + 1]}}, false);
            // Each chapter covers 1000 frames, ends included: chapter 0 has 0 to 999, chapter 1
            // has 1000 to 1999. The first 90 chapters lie within the title's 90000 frames.
            text.track(source, true, "00dc",
                       {{"startFrame", std::to_string(c * 1000)}, {"endFrame", std::to_string(c * 1000 + 999)}},
                       "video");
            text.track(source, true, "01wb", english, "audio");
            close("Chapter");
        }
        close("Title");
    }

    // Menu tracks first (their IDs are referenced by the menus), then the menus.
    struct MenuIds {
        // The IDs of one menu. The three lists run in parallel: entry b of each belongs to button
        // b.
        std::string menu, video, source;
        std::vector<std::string> button, rect, overlay;
    };
    std::vector<MenuIds> menus(shape.menus);
    // All menu IDs are taken before anything of the menus is written, since tracks and menus refer
    // to each other. In the default shape the menu, video and source get 15, 16 and 17, and the
    // button, rectangle and overlay 18, 19 and 20.
    for (MenuIds& m : menus) {
        m.menu = id(), m.video = id(), m.source = id();
        for (int b = 0; b < shape.buttonsPerMenu; ++b) {
            m.button.push_back(id()), m.rect.push_back(id()), m.overlay.push_back(id());
        }
    }
    open("MenuTracks", {{"objectID", id()}}, false);
    for (const MenuIds& m : menus) {
        open("MediaSource",
             {{"objectID", m.source}, {"mediaType", "menuAvi"}, {"location", "D:\\menus\\menu" + m.menu + ".avi"}},
             true);
        // Left open, unlike the tracks made by track(), because the record naming its menu goes
        // inside as a comment.
        open("MediaTrack",
             {{"objectID", m.video},
              {"mediaSourceID", m.source},
              {"sourceTrackID", "none"},
              {"trackID", "00dc"},
              {"startFrame", "0"},
              {"endFrame", "250"},
              {"type", "video"}},
             false);
        out += "<!-- <Orvelline Buttons='" + std::to_string(shape.buttonsPerMenu) + "' menuID='" + m.menu + "'/> -->";
        close("MediaTrack");
        // Each button has an overlay track of a single frame: button 2 starts and ends at frame 2.
        for (int b = 0; b < shape.buttonsPerMenu; ++b) {
            open("MediaTrack",
                 {{"objectID", m.overlay[b]},
                  {"mediaSourceID", m.source},
                  {"sourceTrackID", "none"},
                  {"trackID", "01sb"},
                  {"startFrame", std::to_string(b)},
                  {"endFrame", std::to_string(b)},
                  {"type", "subtitle"}},
                 false);
            // Ties the overlay track to a rectangle that is written only later, inside the button.
            out += "<!-- <Orvelline rectID='" + m.rect[b] + "'/> -->";
            close("MediaTrack");
        }
    }
    // The menu tracks belong inside Media, so Media stays open until they are done.
    close("MenuTracks");
    close("Media");

    // The first menu is the starting one, which is why the shape needs at least one.
    open("LanguageMenus",
         {{"objectID", id()}, {"languageCode", "en"}, {"startingMenuID", menus.front().menu}, {"rootMenuID", "none"}},
         false);
    for (const MenuIds& m : menus) {
        // Taken now because the menu's own attributes name the exit action, while its element
        // follows only after the buttons.
        const std::string exitAction = id();
        out += "<!-- -> Menu (Menu " + m.menu + ") -->";
        open("DivXMediaMenu",
             {{"objectID", m.menu},
              {"backgroundVideoID", m.video},
              {"backgroundAudioID", "none"},
              {"menuType", "title"},
              {"menuName", "Menu " + m.menu},
              {"exitAction", exitAction},
              {"startingMenuItemID", m.button.front()}},
             false);
        out += "<!-- <Orvelline Color1=\"255\" Color2=\"65280\" Color3=\"16711680\" frame=\"-1\" lock=\"0\"/> -->";
        for (int b = 0; b < shape.buttonsPerMenu; ++b) {
            // As with the exit action, the ID is needed in the button's attributes before the
            // Action element appears.
            const std::string action = id();
            open("ButtonMenu", {{"objectID", m.button[b]}, {"overlayID", m.overlay[b]}, {"selectAction", action}},
                 false);
            out += "<!-- <Orvelline Shape='*Rect' width='3' Position='6 6 -12 -12'/> -->";
            // Each rectangle starts 10 to the right of the one before: button 0 at 20, button 3 at
            // 50. At a width of 120 neighbours overlap.
            open("MenuRectangle",
                 {{"objectID", m.rect[b]},
                  {"left", std::to_string(20 + b * 10)},
                  {"top", "40"},
                  {"width", "120"},
                  {"height", "60"}},
                 true);
            open("Action", {{"objectID", action}}, false);
            open("PlayAction", {{"objectID", id()}, {"titleID", "6"}, {"mediaObjectID", "6"}}, true);
            close("Action");
            close("ButtonMenu");
        }
        open("Action", {{"objectID", exitAction}}, false);
        // The exit action leads back to the menu it belongs to.
        open("MenuTransitionAction", {{"objectID", id()}, {"menuID", m.menu}}, true);
        close("Action");
        close("DivXMediaMenu");
    }
    close("LanguageMenus");
    close("RidUZazadOdorezi");
    // As out is a reference, the string is copied here, which counts for a large project.
    return out;
}

// With menus set, titles must be at least 1, since the first title page becomes the starting menu.
// Without chapters there are no chapter menus, and setup menus are made even for titles without
// tracks.
struct RealProjectShape {
    int titles = 1;
    int chaptersPerTitle = 1;
    int audioTracks = 1;     // per title, each in a language of its own
    int subtitleTracks = 0;  // per title
    int languages = 1;       // translations of every name
    bool menus = true;       // none: titles alone, as a project before its first menu
    int idStep = 1;          // from one objectID to the next: sparse, as after deletions, above 1
};

// A project as the program's own commands and generators leave one: titles
// with audio and subtitle tracks and chapters, every name translated into
// several languages (some with characters to escape or beyond ASCII), the
// descriptive comments; title menus of six titles a page, chapter menus of
// eight chapters a page and a setup menu per title, their buttons with
// highlight records (shapes and captions), rectangles, navigation, overlay
// tracks and actions, and the menus' colour records and transitions.
inline std::string RealShapedProject(const RealProjectShape& shape) {
    // Runs in parallel with names: entry i of both is the same language.
    static const char* const codes[] = {"en", "de", "fr", "es", "it", "nl", "sv", "ja"};
    // Two names are cut after an escape or kept whole as the next letter demands: in the French
    // one a following "a" would be read as a further hex digit.
    static const char* const names[] = {"English",
                                        "Deutsch",
                                        "Fran\xC3\xA7"
                                        "ais",
                                        "Espa\xC3\xB1ol",
                                        "Italiano",
                                        "Nederlands",
                                        "Svenska",
                                        "\xE6\x97\xA5\xE6\x9C\xAC"};
    ProjectText p;
    p.idStep = shape.idStep;
    auto number = [](int n) { return std::to_string(n); };
    // Held to the 8 entries of codes, which the translation loop indexes directly. Tracks wrap
    // around with % 8 instead, so the ninth audio track is English again.
    const int languages = std::min(shape.languages, 8);

    p.open("RidUZazadOdorezi",
           {{"menuVersion", "1"}, {"objectID", p.id()}, {"defaultMenuLanguage", "en"}, {"version", "1.0"}}, false);
    const std::string media = p.id(), table = p.id();

    // A name and its translations: every title, track and chapter has one.
    struct Named {
        std::string lookup;
        std::string text;
    };
    std::vector<Named> lookups;
    p.open("TranslationTable", {{"objectID", table}}, false);
    // Writes a lookup with one translation per language and returns its ID for later references.
    // It must be called while the TranslationTable is open. With two languages "Chapter 1" becomes
    // "Chapter 1 (en)" and "Chapter 1 (de)". The text must already be escaped, since it goes into
    // an attribute as it stands.
    auto translated = [&](const std::string& text) {
        lookups.push_back({p.id(), text});
        p.open("TranslationLookup", {{"objectID", lookups.back().lookup}}, false);
        for (int l = 0; l < languages; ++l)
            p.open("Translation",
                   {{"objectID", p.id()}, {"languageCode", codes[l]}, {"value", text + " (" + codes[l] + ")"}}, true);
        p.close("TranslationLookup");
        return lookups.back().lookup;
    };
    // The lookup IDs are filled in while the translation table is written; the title and chapter
    // IDs follow in the Media pass, and the menus read them after that.
    struct TitleIds {
        std::string title, lookup, video;
        std::vector<std::string> audio, subtitles, chapters, chapterLookups;
    };
    std::vector<TitleIds> titles(shape.titles);
    for (int t = 0; t < shape.titles; ++t) {
        TitleIds& ids = titles[t];
        // Titles 0, 7, 14 and so on carry escaped characters; the others have typographic quotes,
        // which take three bytes each in UTF-8.
        ids.lookup = translated(t % 7 == 0 ? "Tom &amp; Jerry &lt;" + number(t) + ">"
                                           : "Movie \xE2\x80\x9C" + number(t) + "\xE2\x80\x9D");
        for (int a = 0; a < shape.audioTracks; ++a)
            ids.audio.push_back(translated(std::string("Audio ") + names[a % 8]));
        for (int s = 0; s < shape.subtitleTracks; ++s)
            ids.subtitles.push_back(translated(std::string("Subtitles ") + names[s % 8]));
        // Chapters 1, 6, 11 and so on get escaped double quotes in their names.
        for (int c = 0; c < shape.chaptersPerTitle; ++c)
            ids.chapterLookups.push_back(
                translated("Chapter " + number(c + 1) + (c % 5 == 0 ? " &quot;Intro&quot;" : "")));
    }
    p.close("TranslationTable");

    p.open("Media", {{"objectID", media}}, false);
    // Only a video track uses start and end, and only the other types use lookup and language, so
    // callers pass zeros or an empty string for what does not apply.
    auto track = [&](const std::string& source, const char* trackId, const char* type, int start, int end,
                     const std::string& lookup, int language, bool inChapter) {
        p.track(source, inChapter, trackId,
                std::string(type) == "video"
                    ? ProjectText::Attributes{{"startFrame", number(start)}, {"endFrame", number(end)}}
                    : ProjectText::Attributes{{"languageCode", codes[language % 8]},
                                              {"strn", names[language % 8]},
                                              {"translationLookupID", lookup}},
                type);
    };
    for (int t = 0; t < shape.titles; ++t) {
        TitleIds& ids = titles[t];
        // Kept for the menus, whose actions name the title by this ID.
        ids.title = p.id();
        const std::string source = p.id();
        // The default subtitle track is named only if the title has one.
        p.open("Title",
               {{"objectID", ids.title},
                {"translationLookupID", ids.lookup},
                {"defaultAudioTrack", "01wb"},
                {"defaultSubtitleTrack", shape.subtitleTracks > 0 ? "03sb" : "none"}},
               false);
        p.open(
            "MediaSource",
            {{"objectID", source}, {"mediaType", "featureAvi"}, {"location", "movies\\title " + number(t) + ".divx"}},
            true);
        track(source, "00dc", "video", 0, 180000, "", 0, false);
        for (int a = 0; a < shape.audioTracks; ++a) track(source, "01wb", "audio", 0, 0, ids.audio[a], a, false);
        for (int s = 0; s < shape.subtitleTracks; ++s)
            track(source, "03sb", "subtitle", 0, 0, ids.subtitles[s], s, false);
        for (int c = 0; c < shape.chaptersPerTitle; ++c) {
            p.comment("-> Chapter " + number(c + 1));
            ids.chapters.push_back(p.id());
            p.open("Chapter", {{"objectID", ids.chapters.back()}, {"translationLookupID", ids.chapterLookups[c]}},
                   false);
            // Chapters are 7500 frames long: chapter 1 has 7500 to 14999. The title's 180000
            // frames hold 24 of them.
            track(source, "00dc", "video", c * 7500, c * 7500 + 7499, "", 0, true);
            // The audio tracks are repeated in each chapter with new object IDs but with the
            // title's lookups, so the table does not grow.
            for (int a = 0; a < shape.audioTracks; ++a) track(source, "01wb", "audio", 0, 0, ids.audio[a], a, true);
            p.close("Chapter");
        }
        p.close("Title");
    }

    // Without menus the document ends here, so Media and the root must be closed before returning.
    if (!shape.menus) {
        p.close("Media");
        p.close("RidUZazadOdorezi");
        return p.out;
    }

    // The menus: each button's caption (none for a shaped highlight) and action.
    struct Button {
        std::string caption;  // empty for a shaped highlight
        // What the action element carries after its objectID.
        std::vector<std::pair<const char*, std::string>> actionAttributes;
        std::string actionName;
    };
    struct Menu {
        std::string name, type, id, video, source;
        std::vector<Button> buttons;
        // These run in parallel with buttons, one entry for each.
        std::vector<std::string> buttonIds, rects, overlays;
    };
    std::vector<Menu> menus;
    // The reference returned points into the vector and holds only until the next menu is added,
    // so each menu is filled before another is begun.
    auto addMenu = [&menus](const std::string& name, const char* type) -> Menu& {
        Menu& menu = menus.emplace_back();
        menu.name = name;
        menu.type = type;
        return menu;
    };
    // Rounds up to whole pages: 13 titles give pages of 6, 6 and 1. These menus are added first,
    // so the first page of titles is menus.front().
    for (int page = 0; page * 6 < shape.titles; ++page) {
        Menu& menu = addMenu("Titles " + number(page + 1), "title");
        for (int t = page * 6; t < std::min(shape.titles, page * 6 + 6); ++t)
            menu.buttons.push_back({"", {{"titleID", titles[t].title}}, "PlayAction"});
    }
    for (int t = 0; t < shape.titles; ++t) {
        // Works like the title pages with eight to a page: 20 chapters give 8, 8 and 4.
        for (int page = 0; page * 8 < shape.chaptersPerTitle; ++page) {
            Menu& menu = addMenu("Chapters " + number(t) + "-" + number(page + 1), "chapter");
            for (int c = page * 8; c < std::min(shape.chaptersPerTitle, page * 8 + 8); ++c)
                menu.buttons.push_back({"Chapter " + number(c + 1),
                                        {{"titleID", titles[t].title}, {"mediaObjectID", titles[t].chapters[c]}},
                                        "PlayAction"});
        }
        Menu& setup = addMenu("Setup " + number(t), "setup");
        for (int a = 0; a < shape.audioTracks; ++a)
            setup.buttons.push_back(
                {names[a % 8], {{"titleID", titles[t].title}, {"trackID", "01wb"}}, "AudioSelectAction"});
        for (int s = 0; s < shape.subtitleTracks; ++s)
            setup.buttons.push_back(
                {names[s % 8], {{"titleID", titles[t].title}, {"trackID", "03sb"}}, "SubtitleSelectAction"});
    }
    for (Menu& menu : menus) {
        menu.id = p.id(), menu.video = p.id(), menu.source = p.id();
        // Every menu also leads back to the first one.
        menu.buttons.push_back({"Main", {}, "MenuTransitionAction"});
        for (size_t b = 0; b < menu.buttons.size(); ++b)
            menu.buttonIds.push_back(p.id()), menu.rects.push_back(p.id()), menu.overlays.push_back(p.id());
    }
    // Sends each "Main" button to the first menu, the first menu's own button included. The
    // buttons were added with an empty attribute list, which is replaced here.
    for (Menu& menu : menus)
        for (Button& button : menu.buttons)
            if (button.actionName == "MenuTransitionAction") button.actionAttributes = {{"menuID", menus.front().id}};

    p.open("MenuTracks", {{"objectID", p.id()}}, false);
    for (const Menu& menu : menus) {
        p.open("MediaSource",
               {{"objectID", menu.source}, {"mediaType", "menuAvi"}, {"location", "menus\\" + menu.name + ".avi"}},
               true);
        p.open("MediaTrack",
               {{"objectID", menu.video},
                {"mediaSourceID", menu.source},
                {"sourceTrackID", "none"},
                {"trackID", "00dc"},
                {"startFrame", "0"},
                {"endFrame", menu.type == "chapter" ? "251" : "126"},
                {"type", "video"}},
               false);
        // The count includes the "Main" button.
        p.comment("<Orvelline Buttons='" + number(int(menu.buttons.size())) + "' menuID='" + menu.id + "'/>");
        p.close("MediaTrack");
        // Button b is shown by frame b alone, so start and end are equal.
        for (size_t b = 0; b < menu.buttons.size(); ++b) {
            p.open("MediaTrack",
                   {{"objectID", menu.overlays[b]},
                    {"mediaSourceID", menu.source},
                    {"sourceTrackID", "none"},
                    {"trackID", "01sb"},
                    {"startFrame", number(int(b))},
                    {"endFrame", number(int(b))},
                    {"type", "subtitle"}},
                   false);
            p.comment("<Orvelline rectID='" + menu.rects[b] + "'/>");
            p.close("MediaTrack");
        }
    }
    p.close("MenuTracks");
    p.close("Media");

    p.open("LanguageMenus",
           {{"objectID", p.id()}, {"languageCode", "en"}, {"startingMenuID", menus.front().id}, {"rootMenuID", "none"}},
           false);
    for (const Menu& menu : menus) {
        // Taken ahead of the buttons because the menu element names it; the action itself is
        // written last.
        const std::string exitAction = p.id();
        const int count = int(menu.buttons.size());
        p.comment("-> Menu (" + menu.name + ")");
        p.open("DivXMediaMenu",
               {{"objectID", menu.id},
                {"backgroundVideoID", menu.video},
                {"backgroundAudioID", "none"},
                {"menuType", menu.type},
                {"menuName", menu.name},
                {"exitAction", exitAction},
                {"startingMenuItemID", menu.buttonIds.front()}},
               false);
        p.comment("<Orvelline Color1=\"255\" Color2=\"65280\" Color3=\"16711680\" frame=\"-1\" lock=\"0\"/>");
        for (int b = 0; b < count; ++b) {
            const Button& button = menu.buttons[b];
            const std::string action = p.id();
            // Steps around the ring of buttons. Adding count keeps the index from going negative:
            // with 7 buttons, one back from button 0 is 6, and two on from button 6 is 1. A lone
            // button is its own neighbour.
            auto neighbour = [&](int step) { return menu.buttonIds[(b + step + count) % count]; };
            p.open("ButtonMenu",
                   {{"objectID", menu.buttonIds[b]},
                    {"overlayID", menu.overlays[b]},
                    {"selectAction", action},
                    {"upAction", neighbour(-1)},
                    {"downAction", neighbour(1)},
                    {"leftAction", neighbour(-2)},
                    {"rightAction", neighbour(2)}},
                   false);
            // Lays the buttons out four to a row, 160 apart across and 150 down: button 5 is at
            // 200, 230. MenuRectangle below repeats the same sums and must change together with
            // this.
            const std::string position = number(40 + b % 4 * 160) + " " + number(80 + b / 4 * 150) + " 120 90";
            // Title pages have buttons without captions and get a plain shape; the others get a
            // text record.
            if (button.caption.empty())
                p.comment("<Orvelline Shape=\"*Rect\" width=\"3\" Position=\"" + position + "\"/>");
            else
                p.comment("<Orvelline Shape=\"*Text\" width=\"3\" Position=\"" + position + "\" Text=\"" +
                          button.caption +
                          "\" Outline=\"1\" Shadow=\"4\" Font=\"Arial,B\" FontSize=\"14\" FontCharset=\"1\"/>");
            p.open("MenuRectangle",
                   {{"objectID", menu.rects[b]},
                    {"left", number(40 + b % 4 * 160)},
                    {"top", number(80 + b / 4 * 150)},
                    {"width", "120"},
                    {"height", "90"}},
                   true);
            p.open("Action", {{"objectID", action}}, false);
            // The inner action has an ID of its own, apart from that of the Action around it, and
            // its objectID must come first.
            std::vector<std::pair<const char*, std::string>> attributes = {{"objectID", p.id()}};
            attributes.insert(attributes.end(), button.actionAttributes.begin(), button.actionAttributes.end());
            p.open(button.actionName.c_str(), attributes, true);
            p.close("Action");
            p.close("ButtonMenu");
        }
        p.open("Action", {{"objectID", exitAction}}, false);
        p.open("MenuTransitionAction", {{"objectID", p.id()}, {"menuID", menu.id}}, true);
        p.close("Action");
        p.close("DivXMediaMenu");
    }
    p.close("LanguageMenus");
    p.close("RidUZazadOdorezi");
    return p.out;
}
