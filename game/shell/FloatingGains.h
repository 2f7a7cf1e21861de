#pragma once
// What a pickup, a felled node, a beaten enemy or a delivery gave, shown
// where it happened: a short "+10" with the resource's icon that stands over
// the place, rises and fades out over `seconds` of game time, then goes.
//
// FloatingGains sits on a canvas that survives scene loads; it makes one
// copy of `labelTemplate` (a widget with a WorldAnchor, an "Icon" image and
// an "Amount" text label) under its own object for each gain. Several gains
// at once (a delivery) stand one above the other, `row` 0 lowest. The copy
// is named "Gain Wood", "Gain Stone", "Gain Iron", "Gain Gold" or
// "Gain Experience". Experience has no icon: its amount reads "+25 XP".
//
//   {"type": "FloatingGains", "fields": {"labelTemplate": {"template": "templates/FloatingGain.json"},
//    "icons": ["ResusrsSprite/Tree", "ResusrsSprite/Stone", "ResusrsSprite/Steel", "ResusrsSprite/Gold"]}}
#include <vector>

#include "engine/render/world_anchor.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

enum class GainKind { Wood, Stone, Iron, Gold, Experience };

class FloatingGains : public engine::ComponentOf<FloatingGains> {
public:
    engine::SceneObject* labelTemplate = nullptr;
    std::vector<const engine::Picture*> icons;  // wood, stone, iron, gold
    float seconds = 1.0f;                       // how long a label stays
    float rise = 1.2f;                          // world units it rises in that time
    float rowHeight = 0.6f;                     // world units between stacked labels
    float height = 2.2f;                        // over the place's origin, where the lowest starts

    // Shows `amount` (nothing for less than a hundredth) over `where`, in the
    // FloatingGains of `where`'s runtime; without one nothing is shown.
    static void Show(engine::SceneObject& where, GainKind kind, float amount, int row = 0);
    // "+10", "+2.4", "+1.23K": the amount as the treasury line writes it,
    // with one decimal below ten when it has one.
    static std::string AmountText(GainKind kind, float amount);

    void DeclareFields(engine::Fields& f) override {
        f("labelTemplate", labelTemplate)("icons", icons)("seconds", seconds)("rise", rise)("rowHeight", rowHeight)(
            "height", height);
    }
    std::string CheckFields() const override;

private:
    void Add(engine::SceneObject& where, GainKind kind, float amount, int row);
};

// One label on its way up: moves its anchor's offset, fades its icon and
// text, and destroys its object when its time is over, or at once when the
// place it stands over goes (a scene load).
class FloatingGain : public engine::ComponentOf<FloatingGain> {
public:
    float seconds = 1.0f;
    float rise = 1.2f;
    float age = 0.0f;  // game seconds since it appeared

    void OnUpdate() override;

private:
    friend class FloatingGains;
    engine::WorldAnchor* anchor_ = nullptr;
    engine::Image* icon_ = nullptr;
    engine::LabelBase* amount_ = nullptr;
    float startHeight_ = 0.0f;
    engine::Weak<engine::SceneObject> over_;
};

}  // namespace outpost
