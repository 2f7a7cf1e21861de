/*
 * Hides the live loot originals at start and, when DropInst is called, makes one chance draw for
 * the whole drop, then picks an original for each copy separately, so the same one can come up
 * repeatedly.
 */
#include "game/enemies/DropAfterEnemyDead.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(DropAfterEnemyDead)

std::string DropAfterEnemyDead::CheckFields() const {
    for (const engine::SceneObject* o : PrefabAfterDead)
        if (!o) return "PrefabAfterDead holds an empty entry";
    if (_dropColl < 0) return "_dropColl may not be negative";
    return {};
}

void DropAfterEnemyDead::OnStart() {
    for (engine::SceneObject* o : PrefabAfterDead)
        if (o && o->IsLive()) o->SetActive(false);
}

void DropAfterEnemyDead::DropInst() {
    engine::Runtime& rt = GetRuntime();
    engine::Random& random = rt.GetRandom();
    const int a = random.Range(0, 100);
    // With 60, a draw of 60 still drops and 61 does not, which makes 61 lucky draws in 100.
    if (_dropPerсent < static_cast<float>(a)) return;
    // An empty list has no valid index to draw below.
    if (PrefabAfterDead.empty()) return;
    const engine::Vec3 at = Object().Position();
    for (int i = 0; i < _dropColl; ++i) {
        pefchouse = random.Range(0, static_cast<int>(PrefabAfterDead.size()));
        const float dx = random.Range(-0.5f, 0.5f);
        const float dz = random.Range(-0.5f, 0.5f);
        engine::SceneObject* original = PrefabAfterDead[static_cast<std::size_t>(pefchouse)];
        if (!original) continue;
        engine::SceneObject* copy = rt.Instantiate(*original);
        copy->SetPosition(at + engine::Vec3(dx, 0.0f, dz));
        copy->SetRotation(engine::IdentityQuat());
        // Originals from the scene were made inactive in OnStart, so a copy has to be switched on.
        copy->SetActive(true);
    }
}

}  // namespace outpost
