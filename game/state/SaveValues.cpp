/*
 * Goes through a decoded save and gathers one text for each number the game cannot calculate with.
 * The character level is checked against fixed bounds; the backpack, items and buildings go to
 * LevelUp::UpgradeProblem, where an empty answer means nothing to report. Null references are
 * skipped, so a partly filled record can be checked too.
 */
#include "game/state/SaveValues.h"

#include "game/state/LevelUp.h"
#include "game/state/SavedGame.h"

namespace outpost {

namespace {

// Expects a value already known to be out of range, as one inside it would become high. With
// bounds 0 and 486, -3 becomes 0 and 900 becomes 486.
std::string Held(bool hold, int& value, int low, int high) {
    if (!hold) return {};
    value = value < low ? low : high;
    return "; held at " + std::to_string(value);
}

}  // namespace

std::vector<std::string> SaveValues::Unusable(SavedGame& data, bool hold) {
    std::vector<std::string> found;
    if (data.treasury) {
        int& level = data.treasury->level;
        if (level < 0 || level > kMaxCharacterLevel) {
            // Built before Held runs, since Held overwrites level and the text must show the
            // number the file had.
            const std::string text = "the character level " + std::to_string(level) + " is outside 0 to " +
                                     std::to_string(kMaxCharacterLevel);
            found.push_back(text + Held(hold, level, 0, kMaxCharacterLevel));
        }
    }
    if (data.backpack) {
        const Backpack& b = *data.backpack;
        const std::string problem =
            LevelUp::UpgradeProblem(b.backpackLevel, LevelUp::kMaxLevel, b.baseUpgradePrice, b.upgradePrice);
        if (!problem.empty()) found.push_back("the backpack: " + problem);
    }
    auto item = [&](const std::string& where, const SavedItem* it) {
        if (!it) return;
        const std::string problem = LevelUp::UpgradeProblem(it->level, it->maxLevel, it->startPrice, it->price);
        if (!problem.empty()) found.push_back(where + ": " + problem);
    };
    if (data.equipped) {
        data.equipped->ForEach([&](int slot, const Ref<SavedItem>& it) {
            item("the item in slot " + std::to_string(slot), it.get());
        });
    }
    if (data.inventory) {
        std::size_t n = 0;
        // Null entries still advance n, so the number is the item's index in the list, from 0.
        for (const auto& it : *data.inventory) item("inventory item " + std::to_string(n++), it.get());
    }
    if (data.productionSites) {
        data.productionSites->ForEach([&](int scene, const Ref<List<ProductionSiteRecord>>& sites) {
            if (!sites) return;
            for (const auto& r : *sites) {
                if (!r) continue;
                const std::string problem =
                    LevelUp::UpgradeProblem(r->level, r->maxLevel, r->startUpgradePrice, r->upgradePriceGold);
                if (!problem.empty()) {
                    found.push_back("building " + std::to_string(r->siteNumber) + " of scene " + std::to_string(scene) +
                                    ": " + problem);
                }
            }
        });
    }
    return found;
}

}  // namespace outpost
