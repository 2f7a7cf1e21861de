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

class ProdactReadyScr : public engine::ComponentOf<ProdactReadyScr> {
public:
    engine::Image* _iconImage = nullptr;
    engine::LabelBase* _name_Text_Prodact = nullptr;
    int _locationNm = 0;  // scene number of the building
    int _listnamber = 0;  // index of its record in that scene's list
    float _costGet = 0.0f;
    Building _building = Building::Sawmill;
    float _amount = 0.0f;
    engine::Button* _gold_Add_Button = nullptr;  // its first child's label shows the price
    engine::Button* _ads_add_Button = nullptr;
    const engine::Picture* _trees = nullptr;
    const engine::Picture* _stone = nullptr;
    const engine::Picture* _steel = nullptr;
    float _coofcent = 2.0f;

    void InfoAdd(int _locationNam, int ListNamber);
    void PayGoldAutoget();
    void PayAdsShowAutoget();
    void Autoget();

    void DeclareFields(engine::Fields& f) override;

private:
    engine::Routine ChekAdsGet();
    // The storage still holds what the line shows.
    bool StillReady() const;
    void RebuildList();
};

}  // namespace outpost
