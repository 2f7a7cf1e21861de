#pragma once
// The widgets of the tree: panels, images, buttons, toggles and sliders.
// Labels are in text_label.h; layout in rect_layout.h and canvas.h.
//
// A widget shows while its object is active in the hierarchy and the widget
// component is enabled; children draw over their parent, later siblings over
// earlier ones. The window draws them; nothing here draws.
//
// Presses (UiSystem) go to the topmost widget under the pointer that catches
// presses: buttons and toggles always do, panels and images while
// `blocksClicks` is set (the default), sliders and labels never. The press is
// then handled by the nearest button, toggle or pointer receiver on that
// object or above it, so a press on a button's icon presses the button. A
// button that is not interactable still catches the press and does nothing.
//
// Listeners. A button's onClick, a toggle's or slider's onValueChanged run
// first the calls bound in content (actions.h), then the listeners added in
// code with Subscribe (engine/scene/event.h rules).
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/actions.h"

namespace engine {

// A picture with a colour (a missing picture draws as a plain rectangle).
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The picture (designer field "picture").
    const Picture* Sprite() const { return picture_; }
    void SetSprite(const Picture* picture) { picture_ = picture; }

    // Whether presses on it stop here rather than reach what lies under it.
    virtual bool CatchesPointer() const = 0;

    void DeclareFields(Fields& f) override;

private:
    Color color_ = kWhite;
    const Picture* picture_ = nullptr;
};

class Panel : public Graphic {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Panel>(); }
    bool CatchesPointer() const override { return blocksClicks_; }
    void SetBlocksClicks(bool on) { blocksClicks_ = on; }
    void DeclareFields(Fields& f) override;

private:
    bool blocksClicks_ = true;
};

// How much of an image shows: None draws all of it; the others draw the part
// given by the fill amount, from the left, from the bottom, or clockwise from
// the top.
enum class ImageFill { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Image>(); }
    bool CatchesPointer() const override { return blocksClicks_; }
    void SetBlocksClicks(bool on) { blocksClicks_ = on; }
    ImageFill Fill() const { return fill_; }
    void SetFill(ImageFill fill) { fill_ = fill; }
    // 0 to 1; values outside are clamped.
    float FillAmount() const;
    void SetFillAmount(float amount);
    void DeclareFields(Fields& f) override;

private:
    bool blocksClicks_ = true;
    ImageFill fill_ = ImageFill::None;
    float fillAmount_ = 1.0f;
};

// A widget the player presses.
class Selectable : public Graphic {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable, enabled and active: a press would do something.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
    bool CatchesPointer() const override { return true; }

    // What a press does. Routing checks IsInteractable first; calling Press
    // from code always acts.
    virtual void Press() = 0;

    void DeclareFields(Fields& f) override;

private:
    bool interactable_ = true;
};

class Button : public Selectable {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Button>(); }

    Event<> onClick;
    ui::BoundCalls& BoundClicks() { return bound_; }
    void AddBoundCall(SceneObject* target, const std::string& type, const std::string& method,
                      const ui::ActionArgument& argument = {}) {
        bound_.Add(target, type, method, argument);
    }

    void Press() override;

    void DeclareFields(Fields& f) override;
    void OnCreate() override { bound_.Track(); }

private:
    ui::BoundCalls bound_;
};

class Toggle;

// At most one toggle of a group is on. Turning one on turns the others off
// first (their listeners run before the new one's). Unless `allowSwitchOff`
// is set, pressing the toggle that is on leaves it on; code may still switch
// it off. Members are the group's toggles that are active and enabled; a
// toggle that joins while on, when another member is already on, is switched
// off without notice.
class ToggleGroup : public ComponentOf<ToggleGroup> {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    std::vector<Toggle*> Toggles() const;
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff();

    // Called by the toggles.
    void Join(Toggle* toggle);
    void Leave(Toggle* toggle);
    void TurnOthersOff(Toggle* keep);

    void DeclareFields(Fields& f) override { f("allowSwitchOff", allowSwitchOff_); }

private:
    bool allowSwitchOff_ = false;
    std::vector<Weak<Toggle>> members_;
};

class Toggle : public Selectable {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Toggle>(); }

    Event<bool> onValueChanged;
    ui::BoundCalls& BoundChanges() { return bound_; }
    void AddBoundCall(SceneObject* target, const std::string& type, const std::string& method,
                      const ui::ActionArgument& argument = {}) {
        bound_.Add(target, type, method, argument);
    }

    bool IsOn() const { return isOn_; }
    // Runs the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    ToggleGroup* Group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    // A press flips the state, within the group's rule.
    void Press() override;

    void DeclareFields(Fields& f) override;
    void OnCreate() override { bound_.Track(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
    Weak<ToggleGroup> joined_;
    ui::BoundCalls bound_;
};

// A bar between a minimum and a maximum. The value is always kept inside
// [minValue, maxValue] (when maxValue < minValue, at minValue) and rounded
// when `wholeNumbers` is set; changing the range moves the value into it.
class Slider : public Graphic {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Slider>(); }
    bool CatchesPointer() const override { return false; }

    Event<float> onValueChanged;
    ui::BoundCalls& BoundChanges() { return bound_; }
    void AddBoundCall(SceneObject* target, const std::string& type, const std::string& method,
                      const ui::ActionArgument& argument = {}) {
        bound_.Add(target, type, method, argument);
    }

    float Value() const { return Limit(value_); }
    // Runs the listeners when the kept value changes.
    void SetValue(float value);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // Where the value stands in the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c) { fillColor_ = c; }

    void DeclareFields(Fields& f) override;
    void OnCreate() override;

private:
    float Limit(float v) const;
    void Apply(float v);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Color fillColor_ = kWhite;
    ui::BoundCalls bound_;
};

}  // namespace engine
