/*
 * Turns the JSON form of a controller into index-linked data and keeps one shared copy per
 * resource path. Load looks in the cache, then parses the text and hands it to FromJson. That
 * reads parameters before layers, and in each layer the states before the default state and
 * transitions, because names are resolved to indices on the spot. Entries that cannot be used are
 * skipped and bad values fall back to defaults, so a partly wrong document still gives a
 * controller.
 */
#include "engine/anim/AnimatorController.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
std::unordered_map<std::string, AnimatorControllerPtr>& Cache() {
    static std::unordered_map<std::string, AnimatorControllerPtr> s_cache;
    // The comma expression registers the reset handler once, on the first use of the cache, and
    // exists only for that side effect.
    static bool s_resetInstalled = (Player::AddResetHandler([] { AnimatorController::ClearCache(); }), true);
    (void)s_resetInstalled;
    return s_cache;
}

// Booleans count as 1 or 0, so a parameter with "default": true starts at 1.0. Other types, such
// as the string "2", give the fallback.
float Num(const nlohmann::json& j, const char* key, float fallback) {
    if (j.contains(key) && j[key].is_number()) return j[key].get<float>();
    if (j.contains(key) && j[key].is_boolean()) return j[key].get<bool>() ? 1.0f : 0.0f;
    return fallback;
}
// Stricter than Num: a number such as 1 is not taken as true but gives the fallback.
bool Flag(const nlohmann::json& j, const char* key, bool fallback) {
    return j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : fallback;
}
std::string Str(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Matching is case-sensitive, and a missing or unknown mode becomes If.
AnimatorController::Condition::Mode ModeOf(const std::string& s) {
    using M = AnimatorController::Condition::Mode;
    if (s == "IfNot") return M::IfNot;
    if (s == "Greater") return M::Greater;
    if (s == "Less") return M::Less;
    if (s == "Equals") return M::Equals;
    if (s == "NotEqual") return M::NotEqual;
    return M::If;
}
}  // namespace

// The first match wins, so a later state with the same name cannot be reached through its hash.
int AnimatorController::Layer::FindState(int32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) return nullptr;
    auto c = std::make_shared<AnimatorController>();
    if (doc.contains("parameters") && doc["parameters"].is_array()) {
        for (const auto& p : doc["parameters"]) {
            if (!p.is_object()) continue;
            Parameter par;
            par.name = Str(p, "name");
            // Skipped entries take no slot: indices count only the parameters kept, not their
            // positions in the JSON array.
            if (par.name.empty()) continue;
            const std::string type = Str(p, "type");
            par.type = type == "int"       ? ParameterType::Int
                       : type == "bool"    ? ParameterType::Bool
                       : type == "trigger" ? ParameterType::Trigger
                                           : ParameterType::Float;
            par.defaultValue = Num(p, "default", 0.0f);
            c->parameters.push_back(std::move(par));
        }
    }
    if (doc.contains("layers") && doc["layers"].is_array()) {
        for (const auto& l : doc["layers"]) {
            if (!l.is_object()) continue;
            Layer layer;
            layer.name = Str(l, "name");
            layer.weight = Num(l, "weight", 1.0f);
            if (l.contains("states") && l["states"].is_array()) {
                for (const auto& s : l["states"]) {
                    if (!s.is_object()) continue;
                    State st;
                    st.name = Str(s, "name");
                    if (st.name.empty()) continue;
                    st.nameHash = AnimatorStateInfo::StringToHash(st.name);
                    st.length = Num(s, "length", 1.0f);
                    // Zero is still allowed, so code that divides by the length must handle it.
                    if (st.length < 0.0f) st.length = 0.0f;
                    st.loop = Flag(s, "loop", false);
                    st.speed = Num(s, "speed", 1.0f);
                    if (s.contains("events")) st.events = AnimationClip::ParseEvents(s["events"]);
                    if (s.contains("behaviours") && s["behaviours"].is_array())
                        for (const auto& b : s["behaviours"])
                            if (b.is_string()) st.behaviours.push_back(b.get<std::string>());
                    layer.states.push_back(std::move(st));
                }
            }
            const std::string def = Str(l, "defaultState");
            if (!def.empty()) {
                const int idx = layer.FindState(AnimatorStateInfo::StringToHash(def));
                // An unknown default name falls back to the first state. The index is 0 even when
                // the layer has no states, so check that states is not empty before using it.
                layer.defaultState = idx < 0 ? 0 : idx;
            }
            if (l.contains("transitions") && l["transitions"].is_array()) {
                for (const auto& t : l["transitions"]) {
                    if (!t.is_object()) continue;
                    Transition tr;
                    const std::string from = Str(t, "from");
                    // Both "Any" and an unknown name give -1 here, which is why the check below
                    // looks at the text again. A state actually named "Any" cannot be a source.
                    tr.from = from == "Any" ? -1 : layer.FindState(AnimatorStateInfo::StringToHash(from));
                    tr.to = layer.FindState(AnimatorStateInfo::StringToHash(Str(t, "to")));
                    if (tr.to < 0 || (tr.from < 0 && from != "Any")) continue;
                    tr.hasExitTime = Flag(t, "hasExitTime", false);
                    tr.exitTime = Num(t, "exitTime", 1.0f);
                    tr.duration = Num(t, "duration", 0.0f);
                    if (tr.duration < 0.0f) tr.duration = 0.0f;
                    if (t.contains("conditions") && t["conditions"].is_array()) {
                        for (const auto& cj : t["conditions"]) {
                            if (!cj.is_object()) continue;
                            Condition cond;
                            cond.mode = ModeOf(Str(cj, "mode"));
                            // A condition on an unknown parameter is kept with index -1. Dropping
                            // it would loosen the transition, and one with no other condition
                            // would become unconditional.
                            cond.parameter = c->FindParameter(Str(cj, "parameter"));
                            cond.threshold = Num(cj, "threshold", 0.0f);
                            tr.conditions.push_back(cond);
                        }
                    }
                    layer.transitions.push_back(std::move(tr));
                }
            }
            c->layers.push_back(std::move(layer));
        }
    }
    return c;
}

AnimatorControllerPtr AnimatorController::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto asset = Resources::LoadText(path);
    if (!asset) return nullptr;
    // The last argument turns exceptions off: a syntax error yields a discarded value, handled
    // below like a root that is not an object.
    nlohmann::json doc = nlohmann::json::parse(asset->Text(), nullptr, false);
    std::shared_ptr<AnimatorController> c = doc.is_discarded() ? nullptr : FromJson(doc);
    if (!c) {
        Debug::LogWarning("AnimatorController: cannot read '" + path + "'");
        return nullptr;
    }
    // Only successes are stored, so a path that failed is read again on the next call.
    cache[path] = c;
    return c;
}

// Drops only the cache's own references. Controllers still held elsewhere stay alive, while the
// next Load of the same path builds a new object.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace engine
