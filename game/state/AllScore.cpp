/*
 * Fills and resets the static state that the rest of the game shares. Creating the component runs
 * NewGame and loads the resource pictures; its start then loads the item templates and derives an
 * icon from each. AllScoreCheck mirrors a few of the values every frame.
 */
#include "game/state/AllScore.h"

#include <string_view>

#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"

namespace outpost {

void AllScore::NewGame() {
    _tutorSow = false;
    _tempTimerInGame = 0.0f;
    _saveHave = false;

    // New containers replace the old ones instead of clearing them, so a holder of an old pointer
    // keeps the old records and must fetch the pointer again to see the new game.
    _SlotsAll = std::make_shared<SlotsDictionary>();
    _ItemObgAllInventa = std::make_shared<List<SaveItemObg>>();
    _buildingHomeSave = std::make_shared<BuildingHomesByScene>();
    _buildingNoUpdateSave = std::make_shared<BuildingNoUpdateByScene>();

    _characteristic = std::make_shared<Characteristic>();
    _bacPac = std::make_shared<BackPac>();
    _kazna = std::make_shared<Kazna>();
    _dangeOpen = std::make_shared<DangeOpenDictionary>();

    // These lines need the record made above. The bases are read from the state's fields, so a
    // changed _startHelth counts from the next new game.
    _characteristic->_chHelth = _startHelth;
    _characteristic->_chSpeedMove = _startSpeedMove;
    _characteristic->_chArmor = _startArmor;
    _characteristic->_chRegen = _startRegen;
    _characteristic->_chAtacaDamade = _startAtacaDamade;
    _characteristic->_chSpeedAtaka = _startSpeedataka;
    _characteristic->_chTreesGet = _StartTreesGet;
    _characteristic->_chStoneGet = _startStoneGet;
    _characteristic->_chlStellGet = _startStellGet;
}

void AllScore::ResetProcessState() {
// Each start expression is evaluated again on every call, so the containers are new objects, while
// _kazna, _bacPac and _characteristic are null until NewGame runs.
#define OUTPOST_ALLSCORE_RESET(Type, name, start) name = start;
    OUTPOST_ALLSCORE_FIELDS(OUTPOST_ALLSCORE_RESET)
#undef OUTPOST_ALLSCORE_RESET
}

void AllScore::OnCreate() {
    NewGame();
    _sprResurs = engine::Resources::LoadAllPictures("ResusrsSprite");
}

namespace {

// The icon of an item template: the "_iconSprite" field of its ItemGO,
// read through the designer fields, so the state needs nothing of the
// equipment code.
const engine::Picture* IconOf(const engine::SceneObject& itemTemplate) {
    const auto& registry = engine::ComponentRegistry::Global();
    for (std::size_t i = 0; i < itemTemplate.ComponentCount(); ++i) {
        engine::Component* c = itemTemplate.ComponentAt(i);
        // The component is matched by its registered name, so renaming ItemGO there would leave
        // every icon null.
        if (!c || registry.NameOf(*c) != "ItemGO") continue;
        for (const engine::FieldSlot& slot : engine::FieldsOf(*c)) {
            if (std::string_view(slot.name) == "_iconSprite" && slot.ops->kind == engine::FieldKind::AssetRef) {
                // The cast gives null when the asset is not a Picture.
                return dynamic_cast<const engine::Picture*>(slot.ops->getAsset(slot.addr));
            }
        }
    }
    return nullptr;
}

}  // namespace

void AllScore::OnStart() {
    for (const engine::SceneObject* t : engine::Resources::LoadAllTemplates("ItemGo")) _allItemGO.push_back(t);
    // A template without an icon still adds a null entry, which keeps index i the same item in
    // both lists; readers must expect null.
    for (const engine::SceneObject* t : _allItemGO) _allItemSprite.push_back(IconOf(*t));
}

void AllScoreCheck::OnUpdate() {
    _ShowADS = AllScore::_showAds;
    _timeScale = GetRuntime().GetClock().TimeScale();
    _activeEnemy = static_cast<int>(AllScore::_enemyAtaka.size());
    _readyGet = static_cast<int>(AllScore::_redyAutoget.size());
    _totalHelth = AllScore::_totaltHelth;
    _Inhome = AllScore::_saveHomeZone;
    WateLoad = AllScore::_loadGameWate;
    PauseAds = AllScore::_pauseAds;
}

}  // namespace outpost
OUTPOST_COMPONENT(outpost::AllScore)
OUTPOST_COMPONENT(outpost::AllScoreCheck)
