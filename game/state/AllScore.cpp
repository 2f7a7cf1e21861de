#include "game/state/AllScore.h"

#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/equipment/ItemGO.h"

namespace outpost {

void AllScore::NewGame() {
    _tutorSow = false;
    _tempTimerInGame = 0.0f;
    _saveHave = false;

    _SlotsAll = std::make_shared<Dictionary<int, Ref<SaveItemObg>>>();
    _ItemObgAllInventa = std::make_shared<List<SaveItemObg>>();
    _buildingHomeSave = std::make_shared<Dictionary<int, Ref<List<BuildingHomesSave>>>>();
    _buildingNoUpdateSave = std::make_shared<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>>();

    _characteristic = std::make_shared<Characteristic>();
    _bacPac = std::make_shared<BackPac>();
    _kazna = std::make_shared<Kazna>();
    _dangeOpen = std::make_shared<Dictionary<int, Ref<DangeEnterSave>>>();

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
    _kazna.reset();
    _bacPac.reset();
    _characteristic.reset();
    _totaltHelth = _totalSpeedMove = _totalArmor = _totalRegen = _totalAtacaDamage = 0.0f;
    _totalSpeedAtaka = _totalTreesGet = _totalStoneGet = _totalStellGet = 0.0f;

    _SlotsAll = std::make_shared<Dictionary<int, Ref<SaveItemObg>>>();
    _ItemObgAllInventa = std::make_shared<List<SaveItemObg>>();
    _allItemGO.clear();
    _allItemSprite.clear();
    _sprResurs.clear();

    _buildingHomeSave = std::make_shared<Dictionary<int, Ref<List<BuildingHomesSave>>>>();
    _buildingNoUpdateSave = std::make_shared<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>>();
    _dangeOpen = std::make_shared<Dictionary<int, Ref<DangeEnterSave>>>();
    _dungeonActive = false;
    _dangeEnterPosition = engine::Vec3(0.0f);

    _selPers = SelPers::boy;
    _saveHave = false;
    _levelLastSave = 0;
    _scenLoad = 0;
    _lastPlayerSavePosition = engine::Vec3(0.0f);
    _tutorSow = false;
    _tempTimerInGame = 0.0f;
    _loadGameWate = false;
    LangSel = 0;

    _enemyAtaka.clear();
    _redyAutoget.clear();
    _saveHomeZone = false;
    _autogetPanel = false;
    _backPacUp = false;
    _playerDeathsNamber = 0;
    _canDeath = 2;

    _adsSelect = AdsSellect::DopHealth;
    _pauseAds = false;
    _videoAdsGet = false;
    _showAds = false;
}

void AllScore::OnCreate() {
    NewGame();
    _sprResurs = engine::Resources::LoadAllPictures("ResusrsSprite");
}

void AllScore::OnStart() {
    for (const engine::SceneObject* t : engine::Resources::LoadAllTemplates("ItemGo")) _allItemGO.push_back(t);
    for (const engine::SceneObject* t : _allItemGO) {
        const ItemGO* item = t->GetComponent<ItemGO>();
        _allItemSprite.push_back(item ? item->_iconSprite : nullptr);
    }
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

#include "engine/scene/component_registry.h"
OUTPOST_COMPONENT(outpost::AllScore)
OUTPOST_COMPONENT(outpost::AllScoreCheck)
