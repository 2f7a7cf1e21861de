/*
 * Fills the static state at three moments: process reset, new game and component start-up. NewGame
 * replaces the records and containers with fresh objects and leaves other fields, among them the
 * totals and the loaded assets, as they are, whereas ResetProcessState assigns every field of the
 * list. OnCreate runs NewGame, so the characteristics exist from then until a reset; OnStart fills
 * the templates and their icons as two parallel lists.
 */
#include "game/state/GameState.h"

#include <string_view>

#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"

namespace outpost {

void GameState::NewGame() {
    tutorialShown = false;
    playTime = 0.0f;
    saveExists = false;

    // New objects, not cleared ones: a holder of the old dictionary or list keeps its contents,
    // and must fetch the pointer again to see the new game.
    equipped = std::make_shared<SlotsDictionary>();
    inventory = std::make_shared<List<SavedItem>>();
    productionSites = std::make_shared<ProductionSitesByScene>();
    fixedSites = std::make_shared<FixedSitesByScene>();

    characteristics = std::make_shared<Characteristic>();
    backpack = std::make_shared<Backpack>();
    treasury = std::make_shared<Treasury>();
    dungeonCooldowns = std::make_shared<DungeonCooldowns>();

    // The start values are read from the state at this moment, so a changed one counts from the
    // next new game. The total fields follow only once RecountTotals runs.
    characteristics->health = startHealth;
    characteristics->moveSpeed = startMoveSpeed;
    characteristics->armor = startArmor;
    characteristics->regen = startRegen;
    characteristics->attackDamage = startAttackDamage;
    characteristics->attackSpeed = startAttackSpeed;
    characteristics->treeGathering = startTreeGathering;
    characteristics->stoneGathering = startStoneGathering;
    characteristics->steelGathering = startSteelGathering;
}

void GameState::ResetProcessState() {
// Each row becomes a plain assignment, so a make_shared in the list runs again and gives a new,
// empty container.
#define OUTPOST_ALLSCORE_RESET(Type, name, start) name = start;
    OUTPOST_ALLSCORE_FIELDS(OUTPOST_ALLSCORE_RESET)
#undef OUTPOST_ALLSCORE_RESET
}

void GameState::OnCreate() {
    NewGame();
    resourcePictures = engine::Resources::LoadAllPictures("ResusrsSprite");
}

namespace {

// The icon of an item template: the "iconSprite" field of its ItemTemplate,
// read through the designer fields, so the state needs nothing of the
// equipment code.
const engine::Picture* IconOf(const engine::SceneObject& itemTemplate) {
    const auto& registry = engine::ComponentRegistry::Global();
    for (std::size_t i = 0; i < itemTemplate.ComponentCount(); ++i) {
        engine::Component* c = itemTemplate.ComponentAt(i);
        if (!c || registry.NameOf(*c) != "ItemTemplate") continue;
        for (const engine::FieldSlot& slot : engine::FieldsOf(*c)) {
            // The field's kind is tested before getAsset is called on it; an asset that is not a
            // Picture comes out of the cast as null.
            if (std::string_view(slot.name) == "iconSprite" && slot.ops->kind == engine::FieldKind::AssetRef) {
                return dynamic_cast<const engine::Picture*>(slot.ops->getAsset(slot.addr));
            }
        }
    }
    return nullptr;
}

}  // namespace

void GameState::OnStart() {
    for (const engine::SceneObject* t : engine::Resources::LoadAllTemplates("ItemGo")) itemTemplates.push_back(t);
    // A template without an icon still adds a null, so that itemIcons[i] belongs to
    // itemTemplates[i].
    for (const engine::SceneObject* t : itemTemplates) itemIcons.push_back(IconOf(*t));
}

}  // namespace outpost
OUTPOST_COMPONENT(outpost::GameState)
