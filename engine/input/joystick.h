#pragma once
// On-screen joysticks: widgets of the widget tree that turn a held pointer
// into Horizontal and Vertical values in [-1, 1].
//
// The joystick's own object (with its RectLayout) is the touch area: a press
// inside it, where no widget above it takes the press, takes hold of the
// stick until that pointer is released. `background` is the stick's base and
// `handle` the knob, both optional child objects with a RectLayout.
//
//   FixedJoystick     the base stays where the layout puts it; the centre is
//                     the base's centre (the area's centre without a base).
//   FloatingJoystick  the base is hidden until a press; each press moves the
//                     base's centre to the press point, which becomes the
//                     centre, and the release hides it again.
//
// Values: with d the pointer's offset from the centre in screen pixels and r
// the base's radius (half its width on screen; without a base `radius`
// canvas units), v = (d.x / r, -d.y / r) (screen y grows downward, the
// vertical value grows upward). A v of length at most `deadZone` reads 0, a
// longer one than 1 is cut to length 1; in between v is used as it is, not
// rescaled. The handle is drawn at v * r * `handleRange` from the centre.
// Releasing the pointer, or the joystick being disabled or deactivated,
// returns the values to 0.
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace engine {

class Joystick : public Component, public PointerReceiver {
public:
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }
    bool Held() const { return pointer_.has_value(); }

    float HandleRange() const { return handleRange_; }
    void SetHandleRange(float range) { handleRange_ = range; }
    float DeadZone() const { return deadZone_; }
    void SetDeadZone(float zone) { deadZone_ = zone; }
    SceneObject* Background() const { return background_; }
    void SetBackground(SceneObject* o) { background_ = o; }
    SceneObject* Handle() const { return handle_; }
    void SetHandle(SceneObject* o) { handle_ = o; }

    // Where the stick is on the screen, for drawing: the centre and the
    // handle's offset from it in screen pixels (y down), the radius in pixels.
    Vec2 CenterOnScreen() const { return centre_; }
    Vec2 HandleOffsetOnScreen() const;
    float RadiusOnScreen() const { return radius_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void DeclareFields(Fields& f) override;
    // Values go to 0; the base and handle objects are left alone (they may be
    // going away with this object).
    void OnDisable() override;

protected:
    struct Hold {
        Vec2 centre{0.0f};  // screen pixels
        float radius = 0.0f;
    };
    // The centre and radius for a new press.
    virtual Hold Grab(const PointerEvent& e) = 0;
    // After the release.
    virtual void Let() {}

    // Half the base's width on screen, else `radius` canvas units.
    float RadiusFromBase(const PointerEvent& e) const;
    // The base's rectangle on screen, if there is a base under a canvas.
    std::optional<ui::Rect> BaseRect() const;

private:
    void Follow(const PointerEvent& e);
    void PlaceHandle();

    float handleRange_ = 1.0f;
    float deadZone_ = 0.0f;
    float radiusUnits_ = 100.0f;
    SceneObject* background_ = nullptr;
    SceneObject* handle_ = nullptr;

    std::optional<int> pointer_;
    Vec2 value_{0.0f};
    Vec2 centre_{0.0f};
    float radius_ = 0.0f;  // screen pixels
    float scale_ = 1.0f;   // screen pixels per canvas unit, at the press
};

class FixedJoystick : public Joystick {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<FixedJoystick>(); }

protected:
    Hold Grab(const PointerEvent& e) override;
};

class FloatingJoystick : public Joystick {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<FloatingJoystick>(); }
    // The base hides when the stick is made, enabled or first runs (a base
    // set in code after creation).
    void OnCreate() override { HideBase(); }
    void OnEnable() override { HideBase(); }
    void OnStart() override { HideBase(); }

protected:
    Hold Grab(const PointerEvent& e) override;
    void Let() override { HideBase(); }

private:
    void HideBase();
};

}  // namespace engine
