#pragma once
// The widget tree as a whole: screen size, rectangles, pointer routing, and
// pressing buttons by name.
//
//   auto& ui = runtime.Service<engine::UiSystem>();
//   ui.SetScreenSize({1280, 720});
//   ui.Click({640, 360});                 // a press and release at one point
//   ui.PressButton("Continue_Button");    // as if the player pressed it
//
// Pointer events come from the window's event pump between frames (or from
// tests) and act at once. A press goes to the topmost widget that catches
// presses (widgets.h); a button or toggle is pressed when the same pointer is
// released over it, still interactable; a pointer receiver (a joystick) gets
// the drags and the release. A press that hits no widget is not taken and
// PointerDown returns false.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/lifetime.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Selectable;

// An object under a canvas, placed for the current screen. Objects inside a
// widget that fit.h scales down are laid out in canvas units as usual and
// drawn with a smaller scale: `origin` says where their units start.
struct WidgetView {
    SceneObject* object = nullptr;
    ui::Rect rect;         // screen pixels, origin top left, y down
    ui::Rect canvasRect;   // canvas units, origin bottom left, y up
    float scale = 1.0f;    // screen pixels per canvas unit, as drawn
    const Canvas* canvas = nullptr;
    Vec2 origin{0.0f};     // the screen pixel of canvas point (0, 0)
};

// What a point on the screen would press.
struct UiHit {
    SceneObject* object = nullptr;   // the topmost widget that catches presses
    Component* handler = nullptr;    // the button, toggle or receiver that would act; may be null
};

enum class PressResult { Pressed, NotFound, Inactive, NotInteractable };
const char* PressResultName(PressResult result);

class UiSystem : public RuntimeService {
public:
    explicit UiSystem(Runtime& runtime) : runtime_(runtime) {}

    // The screen in pixels; 1280 x 720 until the window says otherwise.
    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }

    // The player's interface scale, a factor on the scale of the canvases
    // that follow it (canvas.h); 1 until set, kept within 0.5 to 4 (a value
    // that is not a number leaves it as it is).
    float InterfaceScale() const { return interfaceScale_; }
    void SetInterfaceScale(float factor);

    // The window mode asked for: the window follows it between frames.
    // Headless it is only kept.
    bool FullscreenRequested() const { return fullscreen_; }
    void RequestFullscreen(bool on) { fullscreen_ = on; }

    // The control that keys and a gamepad act on (the window frames it and
    // Enter presses it); null when there is none or it was destroyed. Any
    // selectable may be given; whether it can be pressed now is the
    // caller's to check.
    Selectable* Focus() const { return focus_.Get(); }
    void SetFocus(Selectable* control);

    // Screen pixels per canvas unit of `canvas`, the interface scale included
    // where it follows it.
    float ScaleOf(const Canvas& canvas) const;

    // Active, enabled, outermost canvases in draw order.
    std::vector<Canvas*> Canvases() const;
    // Every active object under those canvases, in draw order (parents before
    // children, earlier siblings before later ones, canvas by canvas), with
    // the rules of fit.h applied.
    std::vector<WidgetView> Layout() const;
    // Where an object is, whether or not it is active; nullopt when it is not
    // under an active, enabled canvas. An inactive HUD bar is placed as if
    // after every active one.
    std::optional<WidgetView> Locate(const SceneObject& object) const;
    std::optional<ui::Rect> ScreenRect(const SceneObject& object) const;
    // A screen point in the canvas units of `view` (y up).
    Vec2 ScreenToCanvas(const WidgetView& view, Vec2 screen) const;

    UiHit HitTest(Vec2 point) const;

    // `pointer` is any id the caller keeps per mouse or finger.
    bool PointerDown(int pointer, Vec2 point);
    void PointerMove(int pointer, Vec2 point);
    // True when the release pressed a button or toggle.
    bool PointerUp(int pointer, Vec2 point);
    // Releases every pointer (focus lost): receivers get their release,
    // nothing is pressed.
    void CancelPointers();
    // A press and release at one point; true when it pressed something.
    bool Click(Vec2 point);
    // A button or toggle held down by a pointer (for drawing it pressed).
    bool IsHeld(const Component* handler) const;

    // Presses the button or toggle of the object named `name` (or at a path
    // "Canvas/Panel/Button" from a root) if it is active, enabled and
    // interactable. With several such objects the first one that can be
    // pressed is; otherwise the result says why the first one found was not.
    PressResult PressButton(const std::string& name);

    // Pointer id that Click uses; the window should keep its own ids apart.
    static constexpr int kClickPointer = -1000;

private:
    struct Capture {
        int pointer = 0;
        Weak<Component> handler;
        bool receiver = false;
        Vec2 last{0.0f};  // latest position, for a cancelled release
    };
    PointerEvent EventFor(Component& handler, int pointer, Vec2 point) const;
    Capture* Find(int pointer);
    void Release(int pointer, Vec2 point, bool mayPress, bool* pressed);

    class Pass;

    Runtime& runtime_;
    Vec2 screen_{1280.0f, 720.0f};
    float interfaceScale_ = 1.0f;
    bool fullscreen_ = false;
    Weak<Selectable> focus_;
    std::vector<Capture> captures_;
};

}  // namespace engine
