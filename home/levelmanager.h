#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// Counts completed princess dress-ups in the preferences: "countvalue" holds
// the completions, "progresscount" one step per two completions and
// "progresschek" is set to 2 with each step.
class levelmanager : public engine::Script {
    ENGINE_TYPE(levelmanager, engine::Script)
public:
    // The component that became ready last; none once it is destroyed or when
    // the scene has none.
    static levelmanager* GetInstance() { return s_instance.Get(); }

    void Start() override;
    // Counts one completed dress-up.
    void progress();

    int count = 1;
    int progressvalue = 1;
    int chek = 2;

    static constexpr const char* kCountKey = "countvalue";
    static constexpr const char* kProgressKey = "progresscount";
    static constexpr const char* kChekKey = "progresschek";

private:
    static inline engine::Ref<levelmanager> s_instance;
};

}  // namespace NORVA
