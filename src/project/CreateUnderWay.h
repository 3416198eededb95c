#pragma once
// A Create (a generator window's, the wizard's, or Create DivX pointing the menu
// sources at its work files) adds nodes to the project tree and changes some of
// the nodes it found: a LanguageMenus takes its first menu as its
// startingMenuID, a menu source's location names a work file. Until the Create
// ends, the project as the user has it is the project as it stood when the
// Create began: the nodes the tree held then (the first of its collection; a
// Create removes none), each with the text and tag it had. A copy or a save
// made meanwhile writes that project, and a Create that stops gives it back.

#include <cstddef>
#include <functional>
#include <optional>
#include <QString>
#include <string>
#include <vector>

class TreeNode;

using NodeFilter = std::function<bool(const TreeNode& node)>;
using TextChange = std::function<std::optional<QString>(const QString& text)>;

// The texts and tags of nodes of the project tree, by their places in its collection.
class NodeTexts {
public:
    // Those of the tree's first nodes.
    static NodeTexts OfFirst(int nodes);
    // Those of the project as the user has it (UsersProjectInTree).
    static NodeTexts OfUsersProject();
    // Gives each node noted the text and tag noted, where it holds others; what
    // those nodes held instead.
    NodeTexts PutBack() const;
    // Whether every node noted holds its text and tag.
    bool Held() const;
    // The text noted of each node that of takes, as change gives it (nothing: kept).
    void Change(const NodeFilter& of, const TextChange& change);
    bool operator==(const NodeTexts& other) const = default;

private:
    struct Noted {
        int index = 0;
        size_t textEnd = 0;  // in bytes_, where the text's UTF-8 ends and the tag's begins
        size_t tagEnd = 0;
        bool hasTag = false;
        bool operator==(const Noted& other) const = default;
    };
    void Add(const TreeNode& node);
    // Calls visit with each node noted, its text and its tag, in UTF-8.
    template <typename Visit>
    void ForEach(const Visit& visit) const;

    std::vector<Noted> nodes_;
    std::string bytes_;
};

// Held for as long as a Create runs; notes the project as it stands. One that
// begins inside another (a generator window the wizard drives) notes the
// project as it stands then, for its own take-back; the outermost's is the
// user's.
class CreateUnderWay {
public:
    CreateUnderWay();
    ~CreateUnderWay();
    CreateUnderWay(const CreateUnderWay&) = delete;
    CreateUnderWay& operator=(const CreateUnderWay&) = delete;

    // The nodes the tree held when the Create began.
    int Nodes() const { return nodes_; }
    // The project had unsaved changes when the Create began (none once a save
    // made meanwhile wrote it).
    bool FileChanged() const { return fileChanged_; }
    // Each of those nodes gets back the text and tag it had when the Create began.
    void GiveBack() const;

private:
    friend class NotedTextsRebase;
    friend class UsersProjectInTree;
    friend void NoteUsersProjectSaved();
    int nodes_;
    bool fileChanged_;
    bool asTheUserHasIt_ = false;  // it began from the project as the user has it, with no Create's change in it
    bool savedMeanwhile_ = false;  // a save wrote the project as the user has it while this Create ran
    NodeTexts texts_;
};

// The outermost Create under way, whose note is the project as the user has
// it; none while no Create runs.
const CreateUnderWay* UsersCreate();

// For its lifetime the tree holds the project as the user has it: while a
// Create runs, each node the Create changed holds again the text and tag it had
// before (the Create's own come back when the guard ends), and the nodes it
// added are to be left out.
class UsersProjectInTree {
public:
    UsersProjectInTree();
    ~UsersProjectInTree();
    UsersProjectInTree(const UsersProjectInTree&) = delete;
    UsersProjectInTree& operator=(const UsersProjectInTree&) = delete;

    // The first nodes of the tree's collection that are the project; nothing when all are.
    std::optional<int> Nodes() const { return nodes_; }

private:
    std::optional<int> nodes_;
    NodeTexts creates_;
};

// The texts the Creates under way noted, changed as the tree's are when a save
// rewrites the project's relative locations; Undo gives them back.
class NotedTextsRebase {
public:
    NotedTextsRebase(const NodeFilter& of, const TextChange& change);
    void Undo();

private:
    std::vector<std::pair<CreateUnderWay*, NodeTexts>> before_;
};

// A save wrote the project as the user has it: the Creates under way that began
// from it have no unsaved changes to give back, and the outermost marks the
// project changed at its end if what it made is still there.
void NoteUsersProjectSaved();
