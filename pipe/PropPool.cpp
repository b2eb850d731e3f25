/*
 * Lends out props and takes them back, so rings reuse copies instead of building new ones. The
 * borrower places and activates a prop; ReturnProp makes it kinematic and inactive again.
 */
#include "pipe/PropPool.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Resources.h"
#include "pipe/PipeGenerator.h"

namespace PipeGame {

ENGINE_IMPLEMENT_TYPE_EMPTY(PropPool)

engine::GameObject* PropPool::GetProp() {
    while (!listOfProps.empty()) {
        engine::GameObject* prop = listOfProps.front().Get();
        // Removed before the check, so handles of destroyed props drop out and the next one is
        // tried.
        listOfProps.erase(listOfProps.begin());
        if (prop) return prop;
    }
    PipeGenerator* gen = PipeGenerator::Instance();
    if (!gen || gen->Prop().empty()) return nullptr;
    engine::GameObject* prop = engine::Resources::InstantiateTemplate(gen->Prop(), GetTransform());
    // Counts the copies built, not the free ones.
    if (prop) ++propAmount;
    return prop;
}

void PropPool::ReturnProp(engine::GameObject* prop) {
    if (!prop) return;
    prop->GetTransform()->SetParent(GetTransform(), true);
    if (auto* rb = prop->GetComponent<engine::Rigidbody>()) rb->SetKinematic(true);
    prop->SetActive(false);
    listOfProps.emplace_back(prop);
}

}  // namespace PipeGame
