#pragma once
// A Create under way (a generator window's or the wizard's) only adds to the
// project tree, so the project as it was before it is the nodes the tree held
// when it began. An end of the program that comes while a Create runs (from the
// event loop of a program the Create waits for) keeps the project as it was
// before the Create, which is taken back only after.

#include <optional>

// Held for as long as a Create runs. One that begins inside another (a
// generator window the wizard drives) leaves the outer one's note.
class CreateUnderWay {
public:
    CreateUnderWay();
    ~CreateUnderWay();
    CreateUnderWay(const CreateUnderWay&) = delete;
    CreateUnderWay& operator=(const CreateUnderWay&) = delete;
};

// The project before the Create under way.
struct ProjectBeforeCreate {
    int nodes = 0;             // the tree's first nodes, which were all it held
    bool fileChanged = false;  // it had unsaved changes
};
// Nothing while no Create runs.
std::optional<ProjectBeforeCreate> ProjectBeforeCreateUnderWay();
