#pragma once
// One line of the auto-delivery list: a full storage of some scene, its
// product and amount, and two ways to have it delivered into the treasury
// at once: gold (twice the product's shop value) or a rewarded video.
//
// The line keeps the amount it showed. When the storage no longer holds it
// (collected at the building meanwhile), the gold button charges nothing
// and the list is rebuilt; a delivery never moves more than the storage
// holds and leaves in storage what was made after the line was filled.
#include "engine/routine/routine.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Enums.h"

namespace outpost {

class AutoDeliveryLine : public engine::ComponentOf<AutoDeliveryLine> {
public:
    engine::Image* iconImage = nullptr;
    engine::LabelBase* productNameText = nullptr;
    int siteScene = 0;  // scene number of the building
    int listNumber = 0;  // index of its record in that scene's list
    float collectPrice = 0.0f;
    Building building = Building::Sawmill;
    float amount = 0.0f;
    engine::Button* goldButton = nullptr;  // its first child's label shows the price
    engine::Button* advertButton = nullptr;
    const engine::Picture* woods = nullptr;
    const engine::Picture* stone = nullptr;
    const engine::Picture* steel = nullptr;
    float factor = 2.0f;

    void AddInfo(int scene, int number);
    void PayGoldForAutoDelivery();
    void WatchAdvertForAutoDelivery();
    void Autoget();

    void DeclareFields(engine::Fields& f) override;

private:
    engine::Routine CheckAdvertReady();
    // The storage still holds what the line shows.
    bool StillReady() const;
    void RebuildList();
};

}  // namespace outpost
