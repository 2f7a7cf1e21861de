#include "game/resources/PicUpResurse.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/resources/BackPacVolume.h"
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
            if (bag._maxBackAPcTemp <= 0.0f) return;
            float& amount = _resurse == Resurse::Tree ? bag._tree : _resurse == Resurse::Stone ? bag._stone : bag._steel;
            amount = BackPacPlass(amount);
            break;
        }
        case Resurse::Goold: bag._gold += static_cast<float>(_resursePoint); break;
    }
    ResGet();
}

void PicUpResurse::ResGet() {
    if (_resurseObj) _resurseObj->SetActive(false);
    if (_collider) _collider->SetEnabled(false);
    EventMenu::BackPacGamePanelUpdate();
    if (_destroy) {
        GetRuntime().Destroy(&Object());
    } else {
        StartRoutine(Regen());
    }
}

engine::Routine PicUpResurse::Regen() {
    co_await engine::RealSeconds(_timeRegen);
    if (_resurseObj) _resurseObj->SetActive(true);
    if (_collider) _collider->SetEnabled(true);
}

}  // namespace outpost
