/*
 * Maps type names to factories, so that behaviours named in data can be created at run time.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::string, StateMachineBehaviour::Factory>& Factories() {
    // Built on first use, so registration from another file's static initialiser works whatever
    // the initialisation order.
    static std::unordered_map<std::string, StateMachineBehaviour::Factory> s_factories;
    return s_factories;
}
}  // namespace

void StateMachineBehaviour::Register(const std::string& typeName, Factory factory) {
    // An empty std::function would throw when Create calls it.
    if (typeName.empty() || !factory) return;
    Factories()[typeName] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace engine
