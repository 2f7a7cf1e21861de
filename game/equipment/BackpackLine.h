#pragma once
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

// The always-visible line of what the backpack carries and its free volume;
// refreshed on every backpackLineUpdate.
class BackpackLine : public engine::ComponentOf<BackpackLine> {
public:
    engine::LabelBase* experienceText = nullptr;
    engine::LabelBase* goldText = nullptr;
    engine::LabelBase* woodText = nullptr;
    engine::LabelBase* stoneText = nullptr;
    engine::LabelBase* steelText = nullptr;
    engine::LabelBase* backpackVolumeText = nullptr;

    void InfoUpdate();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
