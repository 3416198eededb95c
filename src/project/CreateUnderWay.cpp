#include "project/CreateUnderWay.h"

#include "project/ProjectTree.h"
#include "services/SharedState.h"

namespace {

struct Creates {
    int running = 0;
    ProjectBeforeCreate before;
};

Creates& Running() {
    static Creates creates;
    return creates;
}

}  // namespace

CreateUnderWay::CreateUnderWay() {
    Creates& creates = Running();
    if (creates.running++ == 0) creates.before = {Project().Tree().Count(), Shared().FileChanged};
}

CreateUnderWay::~CreateUnderWay() { --Running().running; }

std::optional<ProjectBeforeCreate> ProjectBeforeCreateUnderWay() {
    const Creates& creates = Running();
    if (creates.running == 0) return std::nullopt;
    return creates.before;
}
