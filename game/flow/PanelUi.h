#pragma once
// Helpers every panel of the game shares, whatever its folder.
#include <cstddef>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace outpost::panel_ui {

// Removes every child of `container`: hidden at once, so that nothing finds
// or presses a line that is only waiting for the end of the frame.
inline void ClearChildren(engine::SceneObject* container) {
    if (!container) return;
    engine::Runtime* rt = container->GetRuntime();
    for (std::size_t i = 0; i < container->ChildCount(); ++i) {
        engine::SceneObject* child = container->Child(i);
        child->SetActive(false);
        if (rt) rt->Destroy(child);
    }
}

}  // namespace outpost::panel_ui
