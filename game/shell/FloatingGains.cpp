/*
 * Puts a short-lived label over the place of a gain. The static Show finds the runtime's
 * FloatingGains and passes the gain to Add, which copies the template, attaches a FloatingGain and
 * fills in its timing, target, icon and text. From then on the copy runs by itself and destroys
 * its own object, so no list of labels is kept.
 */
#include "game/shell/FloatingGains.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(FloatingGains)
OUTPOST_COMPONENT(FloatingGain)

namespace {

const char* GainName(GainKind kind) {
    switch (kind) {
        case GainKind::Wood: return "Gain Wood";
        case GainKind::Stone: return "Gain Stone";
        case GainKind::Iron: return "Gain Iron";
        case GainKind::Gold: return "Gain Gold";
        case GainKind::Experience: return "Gain Experience";
    }
    return "Gain";
}

constexpr float kSmallestGain = 0.01f;

}  // namespace

std::string FloatingGains::CheckFields() const {
    if (!labelTemplate) return "labelTemplate is required (the label each gain copies)";
    // OnUpdate divides by this value. The negated test also refuses NaN.
    if (!(seconds > 0.0f)) return "seconds must be above 0 (how long a label stays)";
    return {};
}

std::string FloatingGains::AmountText(GainKind kind, float amount) {
    // Below 0.05 from a whole number, one decimal could only read ".0", so the whole-number way is
    // taken: 2.4 gives "+2.4", while 2.04 is not treated as a fraction.
    const bool fraction = amount < 10.0f && std::fabs(amount - std::round(amount)) >= 0.05f;
    std::string text = "+" + (fraction ? FormatFixed(amount, 1) : NumberText::FormatOrZero(amount));
    if (kind == GainKind::Experience) text += " XP";
    return text;
}

void FloatingGains::Show(engine::SceneObject& where, GainKind kind, float amount, int row) {
    // Negated so that a NaN amount is dropped as well.
    if (!(amount >= kSmallestGain)) return;
    engine::Runtime* rt = where.GetRuntime();
    if (auto* gains = rt ? rt->FindObjectOfType<FloatingGains>() : nullptr) gains->Add(where, kind, amount, row);
}

void FloatingGains::Add(engine::SceneObject& where, GainKind kind, float amount, int row) {
    if (!labelTemplate) return;
    engine::SceneObject* label = GetRuntime().Instantiate(*labelTemplate, &Object());
    if (!label) return;
    label->SetName(GainName(kind));
    auto* gain = label->AddComponent<FloatingGain>();
    gain->seconds = seconds;
    gain->rise = rise;
    // With the default sizes row 2 starts at 2.2 + 0.6 * 2 = 3.4 above the place; a negative row
    // counts as 0.
    gain->startHeight_ = height + rowHeight * static_cast<float>(std::max(row, 0));
    // Held weakly because the place can be destroyed while its label is still rising.
    gain->over_ = engine::Weak<engine::SceneObject>(&where);
    gain->anchor_ = label->GetComponent<engine::WorldAnchor>();
    if (gain->anchor_) {
        gain->anchor_->target = &where;
        gain->anchor_->offset = engine::Vec3(0.0f, gain->startHeight_, 0.0f);
    }
    if (engine::SceneObject* icon = label->FindChild("Icon")) {
        gain->icon_ = icon->GetComponent<engine::Image>();
        const auto index = static_cast<std::size_t>(kind);
        // Experience is tested first, so it stays without an icon even if the list has a fifth
        // entry. Hiding the image keeps the template's own picture from showing.
        if (kind == GainKind::Experience || index >= icons.size() || !icons[index]) {
            icon->SetActive(false);
        } else if (gain->icon_) {
            gain->icon_->SetSprite(icons[index]);
        }
    }
    if (engine::SceneObject* text = label->FindChild("Amount")) {
        gain->amount_ = text->GetComponent<engine::LabelBase>();
        if (gain->amount_) gain->amount_->SetText(AmountText(kind, amount));
    }
}

void FloatingGain::OnUpdate() {
    age += GetRuntime().GetClock().DeltaTime();
    if (age >= seconds || !over_.Get() || over_.Get()->Destroyed()) {
        GetRuntime().Destroy(&Object());
        return;
    }
    // Below 1 here, since older labels have returned above. With the defaults, an age of 0.75
    // gives a rise of 0.9 and an alpha of 0.5.
    const float t = age / seconds;
    if (anchor_) anchor_->offset.y = startHeight_ + rise * t;
    // Fully there for the first half, then fading to nothing.
    const float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
    if (icon_) {
        engine::Color c = icon_->GetColor();
        c.a = alpha;
        icon_->SetColor(c);
    }
    if (amount_) {
        engine::Color c = amount_->GetColor();
        c.a = alpha;
        amount_->SetColor(c);
    }
}

}  // namespace outpost
