/*
 * Adds tree, stone or steel through the volume rule and gold directly, then hides the pickup and,
 * unless it is destroyed, starts its timed return. The shared backpack must exist, otherwise a
 * contact changes nothing.
 */
#include "game/resources/PicUpResurse.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/resources/BackPacVolume.h"
#include "game/resources/PickupReturn.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PicUpResurse)

std::string PicUpResurse::CheckFields() const {
    if (_resursePoint < 0) return "a negative amount (_resursePoint)";
    if (_timeRegen < 0) return "a negative return time (_timeRegen)";
    return {};
}

void PicUpResurse::OnStart() { _collider = GetComponent<engine::Collider>(); }

float PicUpResurse::BackPacPlass(float current) {
    if (!AllScore::_bacPac) return current;
    return BackPacVolume::AddAndReact(*AllScore::_bacPac, current, static_cast<float>(_resursePoint));
}

void PicUpResurse::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player") || !AllScore::_bacPac) return;
    BackPac& bag = *AllScore::_bacPac;
    switch (_resurse) {
        case Resurse::Tree:
        case Resurse::Stone:
        case Resurse::Steel: {
            // Leaves before both the full-backpack reaction and ResGet, so the pickup stays in
            // place for a later entry.
            if (bag._maxBackAPcTemp <= 0.0f) return;
            // A reference, so the new amount is written into the backpack itself and not into a
            // copy.
            float& amount = _resurse == Resurse::Tree ? bag._tree : _resurse == Resurse::Stone ? bag._stone : bag._steel;
            amount = BackPacPlass(amount);
            break;
        }
        case Resurse::Goold: bag._gold += static_cast<float>(_resursePoint); break;
    }
    // Reached after a partial fit too: with 3 free and 10 offered, 3 are added, 7 are lost and the
    // pickup is used up.
    ResGet();
}

void PicUpResurse::ResGet() {
    if (pickup::Taken(*this, _resurseObj, _collider, _destroy)) StartRoutine(Regen());
}

engine::Routine PicUpResurse::Regen() { return pickup::ReturnAfter(_timeRegen, _resurseObj, _collider); }

}  // namespace outpost
