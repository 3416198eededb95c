#pragma once
// Project files for the tests and the benchmark: one written by hand in the
// format's own form, and generated ones of any size. Both are in the exact form
// the writer produces (double quotes, no white space between elements, comments
// framed by blanks), so loading and saving them gives the same text.

#include <string>
#include <vector>

// A small complete project: a title with an audio track and a chapter, a menu
// video, one menu with one button, ExtraInfo comments and descriptive comments.
inline const char* HandWrittenProject() {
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

struct ProjectShape {
    int titles = 1;
    int chaptersPerTitle = 1;
    int menus = 1;
    int buttonsPerMenu = 1;
};

// A project of the given shape; each element carries the next objectID.
inline std::string GeneratedProject(const ProjectShape& shape) {
    std::string out;
    int nextId = 1;
    auto id = [&nextId] { return std::to_string(nextId++); };
    auto open = [&out](const char* name, const std::vector<std::pair<const char*, std::string>>& attributes,
                       bool empty) {
        out += '<';
        out += name;
        for (const auto& [attribute, value] : attributes) out += std::string(" ") + attribute + "=\"" + value + '"';
        out += empty ? "/>" : ">";
    };
    auto close = [&out](const char* name) { out += std::string("</") + name + '>'; };

    open("RidUZazadOdorezi",
         {{"menuVersion", "1"}, {"objectID", id()}, {"defaultMenuLanguage", "en"}, {"version", "1.0"}}, false);
    const std::string media = id(), table = id();
    open("TranslationTable", {{"objectID", table}}, false);
    std::vector<std::string> lookups;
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
        open("MediaTrack",
             {{"objectID", id()},
              {"mediaSourceID", source},
              {"trackID", "00dc"},
              {"startFrame", "0"},
              {"endFrame", "90000"},
              {"type", "video"}},
             true);
        open("MediaTrack",
             {{"objectID", id()},
              {"mediaSourceID", source},
              {"trackID", "01wb"},
              {"languageCode", "en"},
              {"strn", "English"},
              {"translationLookupID", *lookup},
              {"type", "audio"}},
             true);
        for (int c = 0; c < shape.chaptersPerTitle; ++c) {
            out += "<!-- -> Chapter " + std::to_string(c + 1) + " -->";
            open("Chapter", {{"objectID", id()}, {"translationLookupID", lookup[c + 1]}}, false);
            open("MediaTrack",
                 {{"objectID", id()},
                  {"mediaSourceID", source},
                  {"sourceTrackID", "none"},
                  {"trackID", "00dc"},
                  {"startFrame", std::to_string(c * 1000)},
                  {"endFrame", std::to_string(c * 1000 + 999)},
                  {"type", "video"}},
                 true);
            open("MediaTrack",
                 {{"objectID", id()},
                  {"mediaSourceID", source},
                  {"sourceTrackID", "none"},
                  {"trackID", "01wb"},
                  {"languageCode", "en"},
                  {"strn", "English"},
                  {"translationLookupID", *lookup},
                  {"type", "audio"}},
                 true);
            close("Chapter");
        }
        close("Title");
    }

    // Menu tracks first (their IDs are referenced by the menus), then the menus.
    struct MenuIds {
        std::string menu, video, source;
        std::vector<std::string> button, rect, overlay;
    };
    std::vector<MenuIds> menus(shape.menus);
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
            out += "<!-- <Orvelline rectID='" + m.rect[b] + "'/> -->";
            close("MediaTrack");
        }
    }
    close("MenuTracks");
    close("Media");

    open("LanguageMenus",
         {{"objectID", id()}, {"languageCode", "en"}, {"startingMenuID", menus.front().menu}, {"rootMenuID", "none"}},
         false);
    for (const MenuIds& m : menus) {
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
            const std::string action = id();
            open("ButtonMenu", {{"objectID", m.button[b]}, {"overlayID", m.overlay[b]}, {"selectAction", action}},
                 false);
            out += "<!-- <Orvelline Shape='*Rect' width='3' Position='6 6 -12 -12'/> -->";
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
        open("MenuTransitionAction", {{"objectID", id()}, {"menuID", m.menu}}, true);
        close("Action");
        close("DivXMediaMenu");
    }
    close("LanguageMenus");
    close("RidUZazadOdorezi");
    return out;
}
