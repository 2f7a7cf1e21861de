/*
 * Holds the state changes of the widgets and the fields they load. A toggle's switch goes through
 * its group, which turns the other members off before the new state is stored and announced. A
 * slider's setters all pass through Apply, which limits the value and notifies on a real change.
 * Bound calls run before code listeners, and both run after the new state is stored, so they read
 * the current value.
 */
#include "engine/ui/widgets.h"

#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {

void Graphic::DeclareFields(Fields& f) { f("color", color_)("picture", picture_); }

void Panel::DeclareFields(Fields& f) {
    Graphic::DeclareFields(f);
    f("blocksClicks", blocksClicks_);
}

// Clamped on reading too, because the field list binds the raw member: a loaded 1.5 reads as 1.
float Image::FillAmount() const { return Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::DeclareFields(Fields& f) {
    Graphic::DeclareFields(f);
    f("blocksClicks", blocksClicks_)("fill", fill_)("fillAmount", fillAmount_);
}

void Selectable::DeclareFields(Fields& f) {
    Graphic::DeclareFields(f);
    f("interactable", interactable_);
}

void Button::Press() {
    bound_.Invoke(Object(), "onClick", {});
    onClick.Raise();
}

void Button::DeclareFields(Fields& f) {
    Selectable::DeclareFields(f);
    f("onClickTargets", bound_.Targets())("onClickCalls", bound_.Calls());
}

// ---------------------------------------------------------------- toggles

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // A fresh list, so callers can loop over it while listeners make toggles join or leave.
    std::vector<Toggle*> out;
    for (const auto& m : members_) {
        if (Toggle* t = m.Get(); t && t->IsActiveAndEnabled()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : Toggles()) t->SetIsOn(false);
}

void ToggleGroup::Join(Toggle* toggle) {
    // Drops destroyed toggles, which do not leave by themselves here.
    std::erase_if(members_, [](const Weak<Toggle>& m) { return !m.Get(); });
    for (const auto& m : members_) {
        if (m.Get() == toggle) return;
    }
    // The newcomer is not a member yet, so ActiveToggle can only find another one. The one already
    // on wins.
    if (toggle->IsOn()) {
        Toggle* on = ActiveToggle();
        if (on && on != toggle) toggle->SetIsOnWithoutNotify(false);
    }
    members_.emplace_back(toggle);
}

void ToggleGroup::Leave(Toggle* toggle) {
    std::erase_if(members_, [toggle](const Weak<Toggle>& m) { return !m.Get() || m.Get() == toggle; });
}

void ToggleGroup::TurnOthersOff(Toggle* keep) {
    for (Toggle* t : Toggles()) {
        if (t != keep && t->IsOn()) t->SetIsOn(false);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on && !isOn_) {
        if (ToggleGroup* g = joined_.Get()) g->TurnOthersOff(this);
    }
    // Tested after the group step, since a listener run there may already have switched this
    // toggle on.
    if (isOn_ == on) return;
    isOn_ = on;
    bound_.Invoke(Object(), "onValueChanged", isOn_);
    onValueChanged.Raise(isOn_);
}

// group_ is the chosen group, joined_ the one it is a member of now. A disabled toggle only stores
// the choice, and OnEnable joins later.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = joined_.Get()) old->Leave(this);
    joined_ = Weak<ToggleGroup>();
    group_ = group;
    if (group_ && IsActiveAndEnabled()) {
        joined_ = Weak<ToggleGroup>(group_);
        group_->Join(this);
    }
}

void Toggle::Press() {
    if (isOn_) {
        ToggleGroup* g = joined_.Get();
        // Goes by the joined group, so a toggle outside any group can always be switched off by a
        // press.
        if (g && !g->AllowSwitchOff()) return;
    }
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (group_) {
        joined_ = Weak<ToggleGroup>(group_);
        group_->Join(this);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = joined_.Get()) g->Leave(this);
    joined_ = Weak<ToggleGroup>();
}

void Toggle::DeclareFields(Fields& f) {
    Selectable::DeclareFields(f);
    f("isOn", isOn_)("group", group_)("onValueChangedTargets", bound_.Targets())("onValueChangedCalls", bound_.Calls());
}

// ---------------------------------------------------------------- sliders

float Slider::Limit(float v) const {
    // NaN fails both comparisons below and would pass through the limits.
    if (std::isnan(v)) v = minValue_;
    // Rounded before limiting, so rounding cannot leave the range: with a maximum of 2.6, 2.6
    // becomes 3 and then 2.6.
    if (wholeNumbers_) v = std::round(v);
    // Max first, then min: an inverted range keeps the value at the minimum.
    if (v > maxValue_) v = maxValue_;
    if (v < minValue_) v = minValue_;
    return v;
}

void Slider::Apply(float v) {
    const float before = value_;
    value_ = Limit(v);
    // Compares limited values: setting 5 on a 0 to 1 slider already at 1 runs no listeners.
    if (value_ == before) return;
    bound_.Invoke(Object(), "onValueChanged", value_);
    onValueChanged.Raise(value_);
}

void Slider::SetValue(float value) { Apply(value); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Can notify: raising the minimum to 0.5 moves a value of 0.2 to 0.5. Lowering it again does
    // not bring 0.2 back.
    Apply(value_);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Apply(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Apply(value_);
}

float Slider::NormalizedValue() const {
    const float range = maxValue_ - minValue_;
    // Written as a negation so that a NaN range also gives 0, along with empty and inverted ones,
    // before the division.
    if (!(range > 0.0f)) return 0.0f;
    return Clamp01((Value() - minValue_) / range);
}

// Sets the value directly rather than through Apply, so correcting a loaded value runs no
// listeners.
void Slider::OnCreate() {
    bound_.Track();
    value_ = Limit(value_);  // a loaded value outside the range
}

void Slider::DeclareFields(Fields& f) {
    Graphic::DeclareFields(f);
    f("minValue", minValue_)("maxValue", maxValue_)("value", value_)("wholeNumbers", wholeNumbers_)(
        "fillColor", fillColor_)("onValueChangedTargets", bound_.Targets())("onValueChangedCalls", bound_.Calls());
}

}  // namespace engine
