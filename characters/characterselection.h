#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace NORVA {

// The skin selector: while one is registered (the last to start), the
// princess's Skin slot takes its skin key from `skincolor`. The selector's
// buttons call `setvalue` from scene data.
class characterselection : public engine::Script {
    ENGINE_TYPE(characterselection, engine::Script)
public:
    // The selector registered last; reads as none once its object is gone.
    static inline engine::Ref<characterselection> instance;

    // A Skin item key ("Skin_02"); set from scene data until setvalue changes it.
    std::string skincolor;

    void setvalue(const std::string& str);

protected:
    void Start() override;
};

}  // namespace NORVA
