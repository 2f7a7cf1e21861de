/*
 * Adds dust to the shared backpack without touching its free volume, then hides the pickup and
 * starts its return unless it is destroyed.
 */
#include "game/resources/TestDustGet.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/resources/PickupReturn.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(TestDustGet)

std::string TestDustGet::CheckFields() const {
    if (_dustGet < 0) return "a negative amount (_dustGet)";
    if (_timeRegen < 0) return "a negative return time (_timeRegen)";
    return {};
}

void TestDustGet::OnStart() { _collider = GetComponent<engine::Collider>(); }

void TestDustGet::OnTriggerEnter(engine::Collider& other) {
    // Without a backpack the contact ends here, so the pickup stays and can still be taken later.
    if (!other.Object().CompareTag("Player") || !AllScore::_bacPac) return;
    AllScore::_bacPac->_dust += static_cast<float>(_dustGet);
    ResGet();
}

void TestDustGet::ResGet() {
    // A destroyed pickup gets false from Taken, and so no return routine.
    if (pickup::Taken(*this, _resurseObj, _collider, _destroy)) StartRoutine(Regen());
}

engine::Routine TestDustGet::Regen() { return pickup::ReturnAfter(_timeRegen, _resurseObj, _collider); }

}  // namespace outpost
