#pragma once
// The advert on screen, drawn as a house advert of the game's own: a
// full-screen panel with a picture, a tip about the game and a countdown, for
// as long as the advertising service has an advert on screen. The close
// button (designer-wired to CloseAdvert) is pressable once the advert may be
// closed: an interstitial after 2 s, a rewarded video at any time (before its
// reward, without it).
//
// Each advert shows the next tip and the next picture of `pictures`, in
// turn. The countdown reads "Close in N" or "Reward in N" in whole seconds,
// then "Close" or "Reward earned". The tips and the countdown's words are the
// game's texts in the chosen language (AppText).
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class HouseAdvert : public engine::ComponentOf<HouseAdvert> {
public:
    engine::SceneObject* panel = nullptr;
    engine::Image* picture = nullptr;
    engine::RichLabel* tipText = nullptr;
    engine::RichLabel* countdownText = nullptr;
    engine::Button* closeButton = nullptr;
    std::vector<const engine::Picture*> pictures;

    // Designer-wired: the panel's close button.
    void CloseAdvert();

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override {
        f("panel", panel)("picture", picture)("tipText", tipText)("countdownText", countdownText)(
            "closeButton", closeButton)("pictures", pictures);
    }

private:
    bool shown = false;
    std::size_t next = 0;  // the advert count, for the tip and picture in turn
};

}  // namespace outpost
