#include "game/resources/TestDustGet.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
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
    if (!other.Object().CompareTag("Player") || !AllScore::_bacPac) return;
    AllScore::_bacPac->_dust += static_cast<float>(_dustGet);
    ResGet();
}

void TestDustGet::ResGet() {
    if (_resurseObj) _resurseObj->SetActive(false);
    if (_collider) _collider->SetEnabled(false);
    EventMenu::BackPacGamePanelUpdate();
    if (_destroy) {
        GetRuntime().Destroy(&Object());
    } else {
        StartRoutine(Regen());
    }
}

engine::Routine TestDustGet::Regen() {
    co_await engine::RealSeconds(_timeRegen);
    if (_resurseObj) _resurseObj->SetActive(true);
    if (_collider) _collider->SetEnabled(true);
}

}  // namespace outpost
