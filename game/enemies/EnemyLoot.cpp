/*
 * Hides the scene objects used as loot at start, then scatters active copies of random ones around
 * the enemy when Drop() is called.
 */
#include "game/enemies/EnemyLoot.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(EnemyLoot)

std::string EnemyLoot::CheckFields() const {
    for (const engine::SceneObject* o : prefabAfterDeath)
        if (!o) return "prefabAfterDeath holds an empty entry";
    if (dropCollider < 0) return "dropCollider may not be negative";
    return {};
}

void EnemyLoot::OnStart() {
    for (engine::SceneObject* o : prefabAfterDeath)
        if (o && o->IsLive()) o->SetActive(false);
}

void EnemyLoot::Drop() {
    engine::Runtime& rt = GetRuntime();
    engine::Random& random = rt.GetRandom();
    const int a = random.Range(0, 100);
    // With dropChance 0 a draw of 0 still passes this test; a negative chance never drops.
    if (dropChance < static_cast<float>(a)) return;
    // Must come before the draw below, which needs at least one entry to index.
    if (prefabAfterDeath.empty()) return;
    const engine::Vec3 at = Object().Position();
    for (int i = 0; i < dropCollider; ++i) {
        prefabChoice = random.Range(0, static_cast<int>(prefabAfterDeath.size()));
        const float dx = random.Range(-0.5f, 0.5f);
        const float dz = random.Range(-0.5f, 0.5f);
        engine::SceneObject* original = prefabAfterDeath[static_cast<std::size_t>(prefabChoice)];
        // A null entry uses up its round: with dropCollider 3 and one null drawn, two copies
        // appear.
        if (!original) continue;
        engine::SceneObject* copy = rt.Instantiate(*original);
        copy->SetPosition(at + engine::Vec3(dx, 0.0f, dz));
        copy->SetRotation(engine::IdentityQuat());
        copy->SetActive(true);
    }
}

}  // namespace outpost
