// The indicator classes by id (see taindregistry.h).
#include "chart/taindregistry.h"

#include <unordered_map>

namespace {

// Keeps one maker per indicator id in a map built on first use, so registering from static
// initialisers works in whatever order the source files start up.
std::unordered_map<int, TAIndicatorMaker>& Makers() {
    static std::unordered_map<int, TAIndicatorMaker> makers;
    return makers;
}

} // namespace

void RegisterTAIndicatorMaker(int id, TAIndicatorMaker maker) {
    if (maker) Makers()[id] = maker;
    else Makers().erase(id);
}

TAIndicatorMaker FindTAIndicatorMaker(int id) {
    const auto it = Makers().find(id);
    return it == Makers().end() ? nullptr : it->second;
}
