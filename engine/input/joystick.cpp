/*
 * Turns pointer presses and drags into a stick value no longer than 1. A press stores the pointer
 * and asks Grab for a centre and radius, which the fixed and floating kinds choose differently.
 * Follow then computes the value for the press and for drags of that same pointer, and PlaceHandle
 * moves the handle to match. Release and disabling both clear the pointer and value.
 */
#include "engine/input/joystick.h"

#include <cmath>

#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Null while the object belongs to no runtime, so callers must check.
UiSystem* UiOf(const Component& c) {
    Runtime* rt = c.Object().GetRuntime();
    return rt ? &rt->Service<UiSystem>() : nullptr;
}

}  // namespace

void Joystick::DeclareFields(Fields& f) {
    f("handleRange", handleRange_)("deadZone", deadZone_)("radius", radiusUnits_)("background", background_)(
        "handle", handle_);
}

std::optional<ui::Rect> Joystick::BaseRect() const {
    UiSystem* ui = UiOf(*this);
    if (!background_ || !ui) return std::nullopt;
    return ui->ScreenRect(*background_);
}

// Half the base's width on screen, or the configured radius scaled up: 50 units at scale 2 give
// 100.
float Joystick::RadiusFromBase(const PointerEvent& e) const {
    if (const auto base = BaseRect()) return base->width * 0.5f;
    return radiusUnits_ * e.scale;
}

Vec2 Joystick::HandleOffsetOnScreen() const {
    const float reach = radius_ * handleRange_;
    // The value's y points up and the screen's y points down, hence the sign.
    return Vec2{value_.x * reach, -value_.y * reach};
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    pointer_ = e.pointer;
    // PlaceHandle divides by this, so it must stay above zero.
    scale_ = e.scale > 0.0f ? e.scale : 1.0f;
    const Hold hold = Grab(e);
    centre_ = hold.centre;
    radius_ = hold.radius;
    Follow(e);
}

void Joystick::OnPointerDrag(const PointerEvent& e) {
    // Other pointers are ignored until the one that pressed lets go.
    if (pointer_ == e.pointer) Follow(e);
}

void Joystick::OnPointerUp(const PointerEvent& e) {
    if (pointer_ != e.pointer) return;
    pointer_.reset();
    value_ = Vec2{0.0f};
    PlaceHandle();
    Let();
}

void Joystick::OnDisable() {
    pointer_.reset();
    value_ = Vec2{0.0f};
}

void Joystick::Follow(const PointerEvent& e) {
    Vec2 v{0.0f};
    if (radius_ > 0.0f) {
        const Vec2 d = e.position - centre_;
        // With radius 100, a drag of 30 right and 40 up gives (0.3, 0.4).
        v = Vec2{d.x / radius_, -d.y / radius_};
    }
    const float length = glm::length(v);
    if (length <= deadZone_) {
        v = Vec2{0.0f};
    } else if (length > 1.0f) {
        // Keeps the direction and cuts the length to 1: (3, 4) becomes (0.6, 0.8).
        v /= length;
    }
    value_ = v;
    PlaceHandle();
}

void Joystick::PlaceHandle() {
    if (!handle_) return;
    RectLayout* layout = handle_->GetComponent<RectLayout>();
    if (!layout) return;
    layout->SetAnchors(Vec2{0.5f}, Vec2{0.5f});
    // Dividing by the scale turns screen lengths into layout units: radius 100 at scale 2 moves
    // the handle up to 50, times handleRange_.
    layout->SetAnchoredPosition(value_ * (radius_ / scale_) * handleRange_);
}

Joystick::Hold FixedJoystick::Grab(const PointerEvent& e) {
    const auto base = BaseRect();
    return Hold{base ? base->Center() : e.rect.Center(), RadiusFromBase(e)};
}

Joystick::Hold FloatingJoystick::Grab(const PointerEvent& e) {
    SceneObject* base = Background();
    UiSystem* ui = UiOf(*this);
    if (base && ui && base->Parent()) {
        RectLayout* layout = base->GetComponent<RectLayout>();
        const auto parent = ui->Locate(*base->Parent());
        if (layout && parent) {
            // Pin the base's centre to the press point inside its parent.
            layout->SetAnchors(Vec2{0.0f}, Vec2{0.0f});
            layout->SetPivot(Vec2{0.5f});
            // The anchors sit at the parent's minimum corner, so the position is measured from
            // there.
            layout->SetAnchoredPosition(ui->ScreenToCanvas(*parent, e.position) - parent->canvasRect.Min());
        }
        // Shown only after it has been placed, so it appears at the press point.
        base->SetActive(true);
    }
    return Hold{e.position, RadiusFromBase(e)};
}

void FloatingJoystick::HideBase() {
    // A base that is still held stays visible.
    if (SceneObject* base = Background(); base && !Held()) base->SetActive(false);
}

}  // namespace engine
