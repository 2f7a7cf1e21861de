/*
 * Passes the player's contact with the exit trigger on to the MenuALL, looked up anew on each
 * contact; if none is found, an error is logged and nothing else happens.
 */
#include "game/dungeons/DangeExit.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/MenuALL.h"

namespace outpost {

OUTPOST_COMPONENT(DangeExit)

void DangeExit::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (MenuALL* menu = GetRuntime().FindObjectOfType<MenuALL>()) {
        menu->DangeExit();
    } else {
        engine::Log::Error("dungeons", "no MenuALL in the game: the dungeon exit leads nowhere");
    }
}

}  // namespace outpost
