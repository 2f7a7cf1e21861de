// The old names of the game's types, fields, operations, enumeration values
// and state fields, each with its new name: scenes, templates and play
// scripts written with the old names load and play unchanged (see
// engine/scene/name_aliases.h). These tables are the whole record of the
// renames; `outpost-sim --aliases` prints them as JSON, for migrating outside
// content and scripts. Add a row when renaming something content or scripts
// can name; never remove one.
#include <string_view>

#include "engine/scene/name_aliases.h"
#include "game/state/Records.h"
#include "game/state/SaveSchema.h"

// Component types, as content files and play scripts name them.
OUTPOST_NAME_ALIASES(ComponentType, "", {
    {"AddGold", "GoldPickup"}, {"Addtostock", "StockPile"}, {"AdmobManager", "AdvertAdapter"},
    {"AdsManager", "AdvertSchedule"}, {"AllScore", "GameState"}, {"AllScoreCheck", "GameStateWatch"},
    {"AutoGetPanel", "AutoDeliveryPanel"}, {"BackPacGamePanel", "BackpackLine"},
    {"BackPacUpgrade", "BackpackUpgradePanel"}, {"BuildinAll", "SimpleSiteBase"},
    {"BuildingHome", "ProductionSite"}, {"BuildingNoUpdate", "FixedSite"}, {"BuildingPanal", "BuildingPanel"},
    {"BuletColliderDamag", "EnemyProjectile"}, {"ByBuilding", "BuyPanel"}, {"CameraFollow", "SimpleFollowCamera"},
    {"CameraFollowZD", "FollowCamera"}, {"CaracterisicsScr", "CharacteristicsPanel"},
    {"ConvaRotate", "FixedRotation"}, {"CostBuilding", "SitePrice"}, {"CostPanel", "CostLine"},
    {"DamgeDam", "SpikeTrap"}, {"DangeActive", "DungeonRoot"}, {"DangeEnter", "DungeonEntrance"},
    {"DangeExit", "DungeonExit"}, {"DontDestroyAdverts", "AdvertsKeeper"},
    {"DontDestroyInventory", "InventoryKeeper"}, {"DontDestroyMenu", "MenuKeeper"}, {"DopInfoText", "HintLine"},
    {"DropAfterEnemyDead", "EnemyLoot"}, {"DungenSection", "DungeonRoom"},
    {"DungeonSavepoint", "DungeonSavePoint"}, {"EnemyMove", "MobileEnemy"}, {"EnemyMovePistol", "InstantHitEnemy"},
    {"EnemyMoveShootBool", "ProjectileEnemy"}, {"EnemyNoMuve", "ResourceNode"}, {"Enemys", "HitTarget"},
    {"FadeOnOF", "ScreenFade"}, {"FinishWarkPanel", "FinishedWorkNotice"}, {"FireBaseAnalit", "AnalyticsStartup"},
    {"GiftGet", "GiftChest"}, {"HealthPlass", "HealingPickup"}, {"HomeZone", "CampZone"},
    {"IdentifiD", "SiteNumber"}, {"InoPanel", "InfoPanel"}, {"InventSmShopPanelScr", "ShopItemLine"},
    {"InventarUpgrade", "BackpackScreen"}, {"ItemGO", "ItemTemplate"}, {"ItemIconPrefScr", "ItemIcon"},
    {"ItemPanelAllCategorScr", "ItemCategoryPanel"}, {"Leng_select", "Language"}, {"LostBackPac", "LostBackpack"},
    {"MenuALL", "GameFlow"}, {"PicUpItem", "ItemPickup"}, {"PicUpResurse", "ResourcePickup"},
    {"PlayAudioCL", "SoundPlayer"}, {"PlayerAtaka", "PlayerAttack"}, {"PlayerMov", "PlayerMovement"},
    {"PlayerMovFire1Butom", "ButtonPlayerMovement"}, {"ProdactReadyScr", "AutoDeliveryLine"},
    {"RegenItem", "RegrowingMark"}, {"ResursSmShopPanelScr", "ShopResourceLine"},
    {"SelectPres", "CharacterChoice"}, {"SetUvs", "TextureIndexStamp"}, {"SetUvs64", "TextureIndexStamp64"},
    {"ShootEffect", "GunEffect"}, {"ShopBuiding", "SimpleShopSite"}, {"SortSellPanel", "PartialSalePanel"},
    {"SpriteResurs", "ResourcePictures"}, {"StoneTreesGet", "NodeMark"}, {"TestDustGet", "ExperiencePickup"},
    {"TestTakeBild", "TestSite"}, {"TextId", "TextBinding"}, {"TextRU", "RussianTexts"},
    {"TextUS", "EnglishTexts"}, {"TimerImage", "CountdownLabel"}, {"UpgradePanel", "ItemPanel"},
    {"UpgradeSmPrefScr", "BonusLine"}, {"Vorota", "DungeonGate"}, {"lookforPers", "Billboard"}
})

// Designer fields, for every type: a field keeps its new name wherever it is
// declared.
OUTPOST_NAME_ALIASES(Field, "*", {
    {"InstatialAndroidID", "interstitialUnitId"}, {"PrefabAfterDead", "prefabAfterDeath"},
    {"Produc_ready_pref", "readyLinePrefab"}, {"RestartConfirmGame_Panel", "restartConfirmPanel"},
    {"SHop_Panl_bagr", "shopBackground"}, {"Sort_Sell_Panl_bagr", "partialSaleBackground"},
    {"UpGradePanelGo", "itemPanelObject"}, {"WateLoad", "waitLoad"}, {"WiponPoint", "weaponPoint"},
    {"_Building_Panel_backgraund", "sitePanelBackground"}, {"_DisableObg", "body"}, {"_Inhome", "inCamp"},
    {"_IteMNamber", "itemNumber"}, {"_LevelText", "levelText"}, {"_Pers_Image", "characterImage"},
    {"_PlayerGobj", "playerObject"}, {"_PlayerPref", "playerPrefab"}, {"_Point_text", "rewardText"},
    {"_SellSelect_Panel", "partialSalePanel"}, {"_ShowADS", "showAdverts"}, {"_SlotOrInventar", "slotOrInventory"},
    {"_StoneBacPac_text", "stoneBackpackText"}, {"_StoneGet_Text", "stoneGatheringText"},
    {"_WeaponPanel", "weaponPanel"}, {"_aSurse", "audioSource"}, {"_achivkaList", "bonuses"},
    {"_active", "isActive"}, {"_activeEnemy", "activeEnemies"}, {"_activeTimer", "activeTimer"},
    {"_adsInfopanel", "advertInfoPanel"}, {"_ads_Text_info", "advertInfoText"},
    {"_ads_add_Button", "advertButton"}, {"_agrdistanse", "sightDistance"},
    {"_amounPerSec_text", "amountPerStepText"}, {"_amount", "amount"},
    {"_amountForSell_Text", "amountForSaleText"}, {"_amountProduced", "amountProduced"},
    {"_amount_Get_Text", "amountTakenText"}, {"_amount_Text", "amountText"}, {"_androidOn", "androidOn"},
    {"_anim", "animator"}, {"_armot_Text", "armorText"}, {"_asurs", "audioSource"},
    {"_atakaDameg_Text", "attackDamageText"}, {"_atakaSpeed_Text", "attackSpeedText"},
    {"_autoGetPanel", "autoDeliveryPanel"}, {"_autogan", "rifle"}, {"_autoganSpeedShoot", "rifleShotInterval"},
    {"_bacPacImage", "backpackImage"}, {"_bacPacUpgradeButton", "backpackUpgradeButton"},
    {"_backBag", "backpackPanel"}, {"_backPacButtonAnim", "backpackButtonAnimation"},
    {"_backPacVolume_Text", "backpackVolumeText"}, {"_backPac_Panel", "backpackPanelObject"},
    {"_boyMesh", "boyMesh"}, {"_boy_Sprite", "boySprite"}, {"_boy_sprite", "boyPicture"},
    {"_buildPanel_GO", "sitePanelObject"}, {"_buildinIcon", "siteIcon"}, {"_buildind_Name_Text", "siteNameText"},
    {"_building", "building"}, {"_buttonUpgrade", "upgradeButton"}, {"_buyPanel_ForALL", "buyPanelObject"},
    {"_buy_Name_Text", "buyNameText"}, {"_byBatton", "buyButton"}, {"_capacity_info_Text", "capacityInfoText"},
    {"_characteristicPanel", "characteristicsPanel"}, {"_chosenColor", "chosenColor"}, {"_chousWeapon", "weapon"},
    {"_chousePersPanel", "characterChoicePanel"}, {"_chousePres", "faceToward"}, {"_closeButton", "closeButton"},
    {"_closeText", "closeText"}, {"_closeUpgradeButton", "closeUpgradeButton"},
    {"_clothIconPanel", "clothesIconPanel"}, {"_clothesPanel", "clothesPanel"},
    {"_coll_upgr_Text", "upgradeCountText"}, {"_collider", "collider"}, {"_confirmPanel", "confirmPanel"},
    {"_coofcent", "factor"}, {"_cosstresurse", "resourceCosts"}, {"_cost", "price"},
    {"_costAutoGet", "autoDeliveryPrice"}, {"_costGet", "collectPrice"}, {"_costGoldUpgrade", "upgradePriceGold"},
    {"_costItem", "itemPrice"}, {"_costPanel_Prefab", "costLinePrefab"}, {"_costStone", "stoneCost"},
    {"_costText", "costText"}, {"_costTree", "woodCost"}, {"_costUpgrade_Text", "upgradePriceText"},
    {"_cost_Text", "priceText"}, {"_cost_object", "costObject"}, {"_countdownText", "countdownText"},
    {"_currentHealth", "currentHealth"}, {"_damage", "damage"}, {"_damageClip", "damageClip"},
    {"_damageGet", "damageTaken"}, {"_dangeNamber", "dungeonNumber"}, {"_dange_Panel", "dungeonPanel"},
    {"_dead_saund", "deathSound"}, {"_defaltWeaponObg", "defaultWeapon"}, {"_destroy", "destroyOnUse"},
    {"_destroyEnemy", "destroyAtDeath"}, {"_destroyTime", "destroyTime"}, {"_distansFoEnemy", "enemyDistance"},
    {"_distsndNoMore", "guardRadius"}, {"_dop_Info_Panel", "hintPanel"}, {"_dop_Info_Text", "hintLabel"},
    {"_dropAfterEnemyDead", "loot"}, {"_dropColl", "dropCollider"}, {"_dust", "experience"},
    {"_dustGet", "experienceAmount"}, {"_dust_text", "experienceText"}, {"_effectsSlider", "effectsSlider"},
    {"_effectsText", "effectsText"}, {"_effectsValue", "effectsValue"}, {"_endRoomCalls", "endRoomCalls"},
    {"_endRoomTargets", "endRoomTargets"}, {"_enemForShoot", "enemyForShooting"}, {"_enemyChous", "enemyKind"},
    {"_enemyHelth", "hitPoints"}, {"_enemySecurity", "guard"}, {"_enemysPac", "enemyGroup"},
    {"_englishButton", "englishButton"}, {"_enterOk", "canEnter"}, {"_exclusiveCategory", "rarity"},
    {"_excusiveText", "rarityText"}, {"_fadeIamg", "fadeImage"}, {"_firstEnglish", "firstEnglish"},
    {"_firstRussian", "firstRussian"}, {"_fitedistane", "fightDistance"}, {"_floatAngle", "stickAngle"},
    {"_fullscreenButton", "fullscreenButton"}, {"_fullscreenText", "fullscreenText"},
    {"_fullscreenValue", "fullscreenValue"}, {"_girl_Sprite", "girlSprite"}, {"_girl_sprite", "girlPicture"},
    {"_girlsMash", "girlMesh"}, {"_gold", "gold"}, {"_goldBacPac_text", "goldBackpackText"},
    {"_goldPoint", "goldAmount"}, {"_gold_Add_Button", "goldButton"}, {"_gold_text", "goldText"},
    {"_handAgr", "handSightDistance"}, {"_handAtaka", "handAttack"}, {"_helthPlassProcent", "healPercent"},
    {"_helth_Text", "healthText"}, {"_hit_saund", "hitSound"}, {"_homSavePos", "campSavePosition"},
    {"_icon", "icon"}, {"_iconImage", "iconImage"}, {"_iconName", "iconName"}, {"_iconSprite", "iconSprite"},
    {"_icon_Image", "iconPicture"}, {"_identifNamber", "siteNumber"}, {"_index", "index"},
    {"_infoPanel", "infoPanel"}, {"_inventSm_shop_panelPrefab", "shopItemLinePrefab"},
    {"_invent_Button", "inventoryButton"}, {"_inventarUpgrade", "backpackScreen"}, {"_itemCategory", "category"},
    {"_itemIconPref", "itemIconPrefab"}, {"_itemPanl_GO", "itemPanelObject"}, {"_keyHintText", "keyHintText"},
    {"_keyNames", "keyNames"}, {"_keyValues", "keyValues"}, {"_keysText", "keysText"}, {"_kirka", "pickaxe"},
    {"_knifeAxe", "knifeAxe"}, {"_langSelekt", "language"}, {"_languageHint", "languageHint"},
    {"_languagePanel", "languagePanel"}, {"_languageText", "languageText"}, {"_languageTitle", "languageTitle"},
    {"_level", "level"}, {"_levelEnemy", "enemyLevel"}, {"_levelItem", "level"},
    {"_levelItem_exclusiveCategory", "levelAndRarity"}, {"_levelText", "levelLabel"},
    {"_level_Text", "levelValueText"}, {"_level_test", "levelTest"}, {"_lid", "lid"},
    {"_listNamber", "listNumber"}, {"_listnamber", "listNumber"}, {"_loadGame", "loadGame"},
    {"_locationNm", "siteScene"}, {"_lostBackPacPref", "lostBackpackPrefab"}, {"_mask", "layerMask"},
    {"_maxLevel", "maxLevel"}, {"_maxLevelItem", "maxLevel"}, {"_maxSpeed", "maxSpeed"}, {"_mazle", "muzzle"},
    {"_meshOsnova", "baseMesh"}, {"_minSpeed", "minSpeed"}, {"_minesButton", "minusButton"},
    {"_miningInSec", "amountPerStep"}, {"_molot", "hammer"}, {"_musicSlider", "musicSlider"},
    {"_musicText", "musicText"}, {"_musicValue", "musicValue"}, {"_namberItem", "itemNumber"},
    {"_nameBuilding", "siteName"}, {"_nameItem", "nameId"}, {"_name_Bildig_Profit_Text", "siteProfitText"},
    {"_name_Text_Prodact", "productNameText"}, {"_name_Text_Upgrade", "upgradeNameText"},
    {"_newGameBt", "newGameButton"}, {"_noActiveTimer", "inactiveTimer"},
    {"_onOFFUpgr_Pan_Text", "upgradeToggleText"}, {"_openByPlayer", "openByPlayer"},
    {"_openerTexts", "openerTexts"}, {"_otherColor", "otherColor"}, {"_palssButton", "plusButton"},
    {"_panel", "panel"}, {"_panelFinWark", "finishedWorkPanel"}, {"_pausePanel", "pausePanel"},
    {"_picture", "picture"}, {"_pictures", "pictures"}, {"_pistol", "pistol"},
    {"_pistolSpeedShoot", "pistolShotInterval"}, {"_plMove", "playerMovement"}, {"_point", "points"},
    {"_pointSpaunPrefab", "spawnPoint"}, {"_prefabBullet", "bulletPrefab"}, {"_prefabItemGift", "giftPrefab"},
    {"_prev", "previous"}, {"_qatern", "rotation"}, {"_quitText", "quitText"}, {"_randomSpeed", "randomSpeed"},
    {"_readyGet", "readyToCollect"}, {"_regen_Text", "regenText"}, {"_resetKeysText", "resetKeysText"},
    {"_resumeButton", "resumeButton"}, {"_resumeText", "resumeText"},
    {"_resursSm_shop_panelPrefab", "shopResourceLinePrefab"}, {"_resurs_Button", "resourceButton"},
    {"_resurse", "resource"}, {"_resurseObj", "resourceObject"}, {"_resursePoint", "resourceAmount"},
    {"_resurses", "resources"}, {"_russianButton", "russianButton"}, {"_savePoint", "savePoint"},
    {"_saveQuitText", "saveQuitText"}, {"_scaleSlider", "scaleSlider"}, {"_scaleText", "scaleText"},
    {"_scaleValue", "scaleValue"}, {"_scenceNamber", "sceneNumber"}, {"_selPers", "character"},
    {"_sellAll", "sellAll"}, {"_sellButton", "sellButton"}, {"_settingsPanel", "settingsPanel"},
    {"_shootClip", "shotClip"}, {"_shootEfact", "gunEffect"}, {"_shootEffect", "gunEffect"}, {"_slider", "slider"},
    {"_slotItem", "slot"}, {"_slotItemImage", "slotImage"}, {"_spResurs", "resourcePicture"},
    {"_spaunForPref", "spawnParent"}, {"_spedMove_Text", "moveSpeedText"}, {"_speed", "speed"},
    {"_speedBullet", "bulletSpeed"}, {"_speedMove", "moveSpeed"}, {"_speedProduction", "secondsPerStep"},
    {"_speedShoot", "shotInterval"}, {"_spikes", "spikes"}, {"_spriteBulding", "sitePicture"},
    {"_spriteIcon", "iconPicture"}, {"_spriteResurse", "resourcePicture"}, {"_startCost", "startPrice"},
    {"_startCostGoldUpgrade", "startUpgradePrice"}, {"_startDamage", "startDamage"},
    {"_startHelth", "startHealth"}, {"_startMenuPanel", "startMenuPanel"}, {"_startRoomCalls", "startRoomCalls"},
    {"_startRoomTargets", "startRoomTargets"}, {"_startTimeWait", "startCooldown"}, {"_steel", "steel"},
    {"_steelBacPac_text", "steelBackpackText"}, {"_steelText", "steelText"},
    {"_stellGet_Text", "steelGatheringText"}, {"_stone", "stone"}, {"_stone_text", "stoneText"},
    {"_storegeVolume", "storageVolume"}, {"_sumGoldTotal_Text", "goldTotalText"}, {"_sum_Text", "sumText"},
    {"_test", "test"}, {"_textCost", "costLabel"}, {"_textInfo", "infoText"}, {"_timeDelay", "delay"},
    {"_timeLost", "pursuitTime"}, {"_timeRegen", "respawnTime"}, {"_timeScale", "timeScale"},
    {"_timeWait", "cooldownLeft"}, {"_timedestroyBullet", "bulletLifetime"},
    {"_timehendatak", "handAttackInterval"}, {"_timerText", "timerText"}, {"_tipText", "tipText"},
    {"_titleText", "titleText"}, {"_togle", "steps"}, {"_toolsIconPanel", "toolsIconPanel"},
    {"_toolsPanel", "toolsPanel"}, {"_totalAmount", "totalAmount"}, {"_totalAmount2", "totalAmountText"},
    {"_totalHelth", "totalHealth"}, {"_tree", "wood"}, {"_treeBacPac_text", "woodBackpackText"},
    {"_treeGet_Text", "treeGatheringText"}, {"_tree_Text", "woodText"}, {"_trees", "woods"},
    {"_tutorPanel", "tutorialPanel"}, {"_upImage", "upgradeImage"}, {"_upgrButton", "upgradeButton"},
    {"_upgrade", "upgradable"}, {"_upgradeButton", "upgradeButton"}, {"_upgradeChouse", "kind"},
    {"_upgradeImage", "upgradeImage"}, {"_upgrade_Harac_panel", "characteristicsUpgradePanel"},
    {"_upgrade_sm_Prefab", "bonusLinePrefab"}, {"_useLevel", "useLevel"}, {"_vmrstimost_Text", "capacityText"},
    {"_weaponAgr", "weaponSightDistance"}, {"_weaponIconPanel", "weaponIconPanel"},
    {"_weaponToolChouse", "weaponOrTool"}, {"_zamena", "replacement"}, {"_zamenaObg", "replacement"},
    {"addOpenAdID", "appOpenUnitId"}, {"chouseText", "textTable"}, {"pointLeght", "pointLength"},
    {"revordVideoAndroidID", "rewardedUnitId"}, {"shootOK", "shootReady"}, {"texNamber", "textureNumber"},
    {"uppanelScr", "itemPanel"}
})

// Operations that buttons call and play scripts press, by the new type name.
OUTPOST_SCOPED_NAME_ALIASES(Operation, {
    {"AdvertSchedule", "NotShowVideoAds", "DeclineVideoAdvert"},
    {"AutoDeliveryLine", "PayAdsShowAutoget", "WatchAdvertForAutoDelivery"},
    {"AutoDeliveryLine", "PayGoldAutoget", "PayGoldForAutoDelivery"},
    {"AutoDeliveryPanel", "OpenPanelAutoget", "OpenAutoDelivery"},
    {"BackpackScreen", "ButtonBacPac", "BackpackButton"}, {"BackpackScreen", "UpgradPanelOFF", "CloseItemPanel"},
    {"BackpackUpgradePanel", "CloseBackPacUpgrade", "CloseBackpackUpgrade"},
    {"BackpackUpgradePanel", "OpenBackPacUpgrade", "OpenBackpackUpgrade"},
    {"BackpackUpgradePanel", "UpgradeBackPac", "UpgradeBackpack"},
    {"BuildingPanel", "CloseBuilPanel", "CloseSitePanel"},
    {"BuildingPanel", "UpdgradeMining", "UpgradeProduction"}, {"BuildingPanel", "ZabratAll", "CollectAll"},
    {"BuyPanel", "ByBilding", "Buy"}, {"BuyPanel", "CloseByBuildPanel", "CloseBuyPanel"},
    {"CharacterChoice", "BoyChouse", "ChooseBoy"}, {"CharacterChoice", "GilChouse", "ChooseGirl"},
    {"CharacteristicsPanel", "CharacterisicPanelOpenOff", "ToggleCharacteristics"},
    {"CountdownLabel", "TimeVewer", "ShowCooldown"}, {"DungeonEnterPanel", "No_Bt", "No"},
    {"DungeonEnterPanel", "Yes_Bt", "Yes"}, {"FinishedWorkNotice", "ClosePanle", "ClosePanelNow"},
    {"FinishedWorkNotice", "OpenAutogetPanel", "OpenAutoDeliveryPanel"},
    {"GameFlow", "BackBagOpen", "OpenBackpack"}, {"GameFlow", "CHPoint", "OpenCharacteristics"},
    {"GameFlow", "CloseTutor", "CloseTutorial"}, {"GameFlow", "DangeExit", "DungeonExit"},
    {"GameFlow", "StartDange", "StartDungeon"}, {"GameFlow", "StartNewGameA", "StartNewGame"},
    {"GiftChest", "GiftSpawn", "OpenGift"}, {"InfoPanel", "ClosePan", "CloseInfo"},
    {"ItemPanel", "PutRemove", "PutOnOrTakeOff"}, {"PartialSalePanel", "TugleSelect", "SelectStep"}
})

// Enumeration values, by the enumeration's type name. Values written into
// the save keep their names and need no row.
OUTPOST_SCOPED_NAME_ALIASES(EnumValue, {
    {"AdvertReward", "AutoGet", "AutoDelivery"}, {"AdvertReward", "BackPacMore", "BiggerBackpack"},
    {"AdvertReward", "DangeonTimerOff", "DungeonCooldownSkip"}, {"AdvertReward", "DopHealth", "ExtraHealth"},
    {"BillboardTarget", "_Camera", "Camera"}, {"ButtonLook", "YelowActive", "YellowActive"},
    {"Resource", "Goold", "Gold"}, {"TextTableKind", "_itemName", "ItemNames"},
    {"TextTableKind", "_menuText", "Menu"}
})

// The game state's fields, as play scripts read and set them (state.NAME).
OUTPOST_NAME_ALIASES(StateField, "", {
    {"LangSel", "languageId"}, {"_ItemObgAllInventa", "inventory"}, {"_SlotsAll", "equipped"},
    {"_StartTreesGet", "startTreeGathering"}, {"_adsSelect", "advertReward"}, {"_allItemGO", "itemTemplates"},
    {"_allItemSprite", "itemIcons"}, {"_autogetPanel", "autoDeliveryPanelOpen"}, {"_bacPac", "backpack"},
    {"_backPAc_Upgrade", "backpackUpgradeFactor"}, {"_backPacUp", "backpackUpgradeOpen"},
    {"_buildingHomeSave", "productionSites"}, {"_buildingNoUpdateSave", "fixedSites"},
    {"_canDeath", "deathsBeforeAdvert"}, {"_characteristic", "characteristics"}, {"_costSteel", "steelPrice"},
    {"_costStones", "stonePrice"}, {"_costTrees", "woodPrice"}, {"_dangeEnterPosition", "dungeonEntrancePosition"},
    {"_dangeOpen", "dungeonCooldowns"}, {"_defaltHelthNonMoveEnemy", "resourceNodeHealth"},
    {"_dungeonActive", "inDungeon"}, {"_dustNonMoveEnemy", "resourceNodeExperience"},
    {"_enemyAtaka", "engagedEnemies"}, {"_kazna", "treasury"}, {"_lastPlayerSavePosition", "lastSavedPosition"},
    {"_levelLastSave", "lastSavedScene"}, {"_levelUp", "levelFactor"}, {"_levelUpEnemy", "enemyLevelFactor"},
    {"_loadGameWate", "loadPending"}, {"_pauseAds", "pausedForAdvert"}, {"_playerDeathsNamber", "playerDeaths"},
    {"_redyAutoget", "fullStorages"}, {"_saveHave", "saveExists"}, {"_saveHomeZone", "inCampZone"},
    {"_scenLoad", "sceneToLoad"}, {"_selPers", "character"}, {"_showAds", "showAdverts"},
    {"_sprResurs", "resourcePictures"}, {"_startArmor", "startArmor"}, {"_startAtacaDamade", "startAttackDamage"},
    {"_startHelth", "startHealth"}, {"_startRegen", "startRegen"}, {"_startSpeedMove", "startMoveSpeed"},
    {"_startSpeedataka", "startAttackSpeed"}, {"_startStellGet", "startSteelGathering"},
    {"_startStoneGet", "startStoneGathering"}, {"_tempTimerInGame", "playTime"}, {"_timerAds", "advertInterval"},
    {"_totalArmor", "totalArmor"}, {"_totalAtacaDamage", "totalAttackDamage"}, {"_totalRegen", "totalRegen"},
    {"_totalSpeedAtaka", "totalAttackSpeed"}, {"_totalSpeedMove", "totalMoveSpeed"},
    {"_totalStellGet", "totalSteelGathering"}, {"_totalStoneGet", "totalStoneGathering"},
    {"_totalTreesGet", "totalTreeGathering"}, {"_totaltHelth", "totalHealth"}, {"_tutorSow", "tutorialShown"},
    {"_videoAdsGet", "videoAdvertWatched"}
})

// The members of the saved records: play scripts and the state dump name
// them as the game does, and take the names the save file stores as old
// names (state.treasury._goldTotal reads state.treasury.goldTotal). The rows
// come from the records' own descriptions, scoped by the record's type.
namespace {

// Adds the alias rows of one record type, from the name each member has in the save file to the
// name it has in the code. Because the pairs are taken from the record's save description, a
// member renamed there gets its alias without a row written by hand. For the treasury,
// "_goldTotal" with the own name "goldTotal" becomes a row that leads from the first to the
// second.
template <class R>
void AddRecordMemberNames(const char* scope) {
    // Exists only so that the visitor has an object to walk over; the values in it are never
    // looked at. R therefore has to be default-constructible.
    R record;
    // The visitor hands over each member's pair of names together with the member itself. The
    // members differ in type, hence the generic second parameter, which is left unnamed because
    // only the names matter here. The scope is captured as a plain pointer, which is enough since
    // the callers pass string literals.
    outpost::save::VisitFieldNames(record, [scope](const outpost::save::MemberName& name, auto&) {
        // Members stored under their own name need no alias and are skipped. Making one side a
        // string_view compares the characters, where two plain C strings would be compared by
        // address.
        if (std::string_view(name.wire) != name.own) {
            // The old name goes first and the new one second, as in the tables above. The kind is
            // the same as for the state's own fields, but the scope is the record's type where
            // that table has an empty one, so a member name shared by two records, or by a record
            // and the state, gets a row of its own for each.
            engine::NameAliases::Global().Add(engine::NameRegistry::StateField, scope, name.wire, name.own);
        }
    });
}

// Runs the registration as part of initialising a static, so no start-up code has to call it. A
// record type whose save names should work in play scripts needs a line of its own in this list,
// because nothing here discovers the types by itself.
[[maybe_unused]] const bool recordMemberNamesAdded = [] {
    using namespace outpost;
    // The string is the scope the rows are filed under and has to be kept equal to the type's name
    // by hand, since the compiler does not compare it with the template argument. Together with
    // the state table above, this covers a path written wholly in old names: in
    // state._kazna._goldTotal, the table turns _kazna into treasury, and the row added here turns
    // _goldTotal into goldTotal.
    AddRecordMemberNames<Treasury>("Treasury");
    AddRecordMemberNames<Backpack>("Backpack");
    AddRecordMemberNames<Characteristic>("Characteristic");
    AddRecordMemberNames<SavedItem>("SavedItem");
    AddRecordMemberNames<ProductionSiteRecord>("ProductionSiteRecord");
    AddRecordMemberNames<FixedSiteRecord>("FixedSiteRecord");
    AddRecordMemberNames<DungeonEntranceRecord>("DungeonEntranceRecord");
    // The value has no meaning; the lambda returns something only because the constant needs an
    // initialiser.
    return true;
}();

}  // namespace
