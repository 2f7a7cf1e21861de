#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "engine/ui/actions.h"
#include "engine/ui/fit.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

// Looks at the component's own switch alone; whether the object is active is left to the callers.
bool HasEnabledCanvas(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->Enabled();
}

// How a subtree's canvas units map to the screen: `scale` pixels per unit,
// canvas point (0, 0) at screen pixel `origin` (y of the screen down).
struct Frame {
    float scale = 1.0f;
    Vec2 origin{0.0f};
};

ui::Rect ToScreen(const ui::Rect& r, const Frame& f) {
    return ui::Rect{f.origin.x + r.x * f.scale, f.origin.y - (r.y + r.height) * f.scale, r.width * f.scale,
                    r.height * f.scale};
}

// `f` scaled by `factor` about the canvas point `fixed`, which stays where it is drawn.
Frame ScaledAbout(const Frame& f, Vec2 fixed, float factor) {
    const float shift = f.scale * (1.0f - factor);
    return Frame{f.scale * factor, Vec2{f.origin.x + fixed.x * shift, f.origin.y - fixed.y * shift}};
}

// An object without a RectLayout takes its parent's whole rectangle, so plain grouping objects do
// not disturb the layout below them.
ui::Rect Child(const SceneObject& object, const ui::Rect& parent) {
    const RectLayout* layout = object.GetComponent<RectLayout>();
    return layout ? layout->Place(parent) : parent;
}

bool Usable(const Component* c) { return c && !c->Destroyed() && c->Enabled(); }

bool CatchesPointer(const SceneObject& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        const Component* c = o.ComponentAt(i);
        if (!Usable(c)) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c); g && g->CatchesPointer()) return true;
        if (dynamic_cast<const PointerReceiver*>(c)) return true;
    }
    return false;
}

// The nearest button, toggle or receiver at or above `o`, up to the canvas.
Component* HandlerFor(SceneObject& o, const SceneObject* canvasObject) {
    for (SceneObject* at = &o; at; at = at->Parent()) {
        for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
            Component* c = at->ComponentAt(i);
            if (!Usable(c)) continue;
            // A button that is not interactable is returned too, so its press ends there instead
            // of reaching a handler further up.
            if (dynamic_cast<Selectable*>(c) || dynamic_cast<PointerReceiver*>(c)) return c;
        }
        // Tested after the components, so a receiver on the canvas object itself still counts.
        if (at == canvasObject) break;
    }
    return nullptr;
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    constexpr float kTouch = 0.0f;  // rectangles that only touch do not overlap
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kTouch &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kTouch;
}

// The factor a HUD bar at `r` (frame `f`) is drawn at: 1, or the largest
// smaller one (found by halving: the bar shrinks towards its pivot, which
// lies inside it, so once a factor fits every smaller one does) at which it
// lies inside the screen less `margin` units and clear of `placed`.
float HudFactor(const ui::Rect& r, Vec2 pivot, const Frame& f, float margin, const std::vector<ui::Rect>& placed,
                Vec2 screen) {
    const float m = std::max(margin, 0.0f) * f.scale - 0.5f;
    auto fits = [&](float factor) {
        const ui::Rect s = ToScreen(r, ScaledAbout(f, pivot, factor));
        if (s.x < m || s.y < m || s.x + s.width > screen.x - m || s.y + s.height > screen.y - m) return false;
        return std::none_of(placed.begin(), placed.end(), [&](const ui::Rect& p) { return Overlap(s, p); });
    };
    constexpr float kSmallest = 0.05f;
    if (fits(1.0f)) return 1.0f;
    if (!fits(kSmallest)) return kSmallest;
    float lo = kSmallest, hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

bool FixedSize(const SceneObject& o) {
    const RectLayout* l = o.GetComponent<RectLayout>();
    return l && l->AnchorMin() == l->AnchorMax();
}

// Where the children of a FitContent container at `r` (frame `f`) are laid
// out and the frame they are drawn in (fit.h). Laid out in the rectangle
// r / factor about the room's centre and drawn at `factor`, each side of a
// child reaches from that centre A + factor * D (layout is affine in the parent's
// rectangle): the sides with D > 0 shrink with the factor and bound it; the
// others (children at an edge) stay where they are whatever it is.
std::pair<ui::Rect, Frame> FitChildren(const SceneObject& o, const FitContent& fit, const ui::Rect& r, const Frame& f) {
    // The room the content may take, and the point it shrinks towards.
    const float m = std::max(fit.margin, 0.0f), top = std::max(fit.clearTop, 0.0f);
    const ui::Rect room{r.x + m, r.y + m, r.width - 2.0f * m, r.height - 2.0f * m - top};
    const Vec2 c = room.Center();
    if (room.width <= 0.0f || room.height <= 0.0f) return {r, f};
    auto area = [&](float factor) {
        return ui::Rect{c.x + (r.x - c.x) / factor, c.y + (r.y - c.y) / factor, r.width / factor, r.height / factor};
    };
    auto reach = [&](const ui::Rect& b, int side) {
        switch (side) {
            case 0: return c.x - b.x;
            case 1: return b.x + b.width - c.x;
            case 2: return c.y - b.y;
            default: return b.y + b.height - c.y;
        }
    };
    float factor = 1.0f;
    const ui::Rect whole = area(1.0f), half = area(0.5f);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        const SceneObject& child = *o.Child(i);
        if (!child.ActiveSelf() || child.Destroyed() || !FixedSize(child)) continue;
        const ui::Rect b1 = Child(child, whole), b2 = Child(child, half);
        for (int side = 0; side < 4; ++side) {
            const float at1 = reach(b1, side), atHalf = 0.5f * reach(b2, side);
            const float d = 2.0f * (at1 - atHalf), a = at1 - d;
            const float limit = side < 2 ? room.width * 0.5f : room.height * 0.5f;
            if (at1 <= limit || d <= 1e-4f || limit - a <= 0.0f) continue;
            factor = std::min(factor, (limit - a) / d);
        }
    }
    factor = std::max(factor, 0.05f);
    if (factor >= 1.0f) return {r, f};
    return {area(factor), ScaledAbout(f, c, factor)};
}

}  // namespace

const char* PressResultName(PressResult result) {
    switch (result) {
        case PressResult::Pressed: return "pressed";
        case PressResult::NotFound: return "no button or toggle of that name";
        case PressResult::Inactive: return "the button is not active";
        case PressResult::NotInteractable: return "the button is not interactable";
    }
    return "?";
}

void UiSystem::SetInterfaceScale(float factor) {
    if (std::isnan(factor)) return;
    interfaceScale_ = std::clamp(factor, 0.5f, 4.0f);
}

void UiSystem::SetFocus(Selectable* control) { focus_ = control; }

float UiSystem::ScaleOf(const Canvas& canvas) const {
    return canvas.ScaleFor(screen_) * (canvas.FollowsInterfaceScale() ? interfaceScale_ : 1.0f);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : runtime_.FindObjectsOfType<Canvas>()) {
        if (!c->Enabled()) continue;
        bool nested = false;
        // The outer canvas's walk already covers a nested one; listing both would lay out the same
        // widgets twice.
        for (const SceneObject* p = c->Object().Parent(); p && !nested; p = p->Parent()) nested = HasEnabledCanvas(*p);
        if (!nested) out.push_back(c);
    }
    // Stable, so canvases of equal sort order stay in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

// One walk of the widget tree in draw order, the rules of fit.h applied:
// every view to `out` when given; the HUD bars placed so far in `placed`.
// Stops (`stopped`) on reaching `stopAt`, before placing it.
class UiSystem::Pass {
public:
    Pass(const UiSystem& ui, std::vector<WidgetView>* out, const SceneObject* stopAt)
        : ui_(ui), out_(out), stopAt_(stopAt) {}

    void Run() {
        for (Canvas* canvas : ui_.Canvases()) {
            if (stopped) return;
            canvas_ = canvas;
            const Frame frame = RootFrame(*canvas);
            Visit(canvas->Object(), RootRect(frame), frame);
        }
    }

    Frame RootFrame(const Canvas& canvas) const { return Frame{ui_.ScaleOf(canvas), Vec2{0.0f, ui_.screen_.y}}; }
    ui::Rect RootRect(const Frame& f) const { return ui::Rect{0.0f, 0.0f, ui_.screen_.x / f.scale, ui_.screen_.y / f.scale}; }

    // The frame `o` at `r` is drawn in, its own HUD rule applied (and the bar
    // kept as placed).
    Frame Own(const SceneObject& o, const ui::Rect& r, const Frame& f) {
        const auto* bar = o.GetComponent<HudBar>();
        if (!bar || !bar->Enabled()) return f;
        const RectLayout* l = o.GetComponent<RectLayout>();
        const Vec2 pivot = r.Min() + (l ? l->Pivot() : Vec2{0.5f}) * r.Size();
        const Frame own = ScaledAbout(f, pivot, HudFactor(r, pivot, f, bar->margin, placed, ui_.screen_));
        placed.push_back(ToScreen(r, own));
        return own;
    }

    // Where the children of `o` at `r` are laid out and drawn.
    static std::pair<ui::Rect, Frame> Inner(const SceneObject& o, const ui::Rect& r, const Frame& f) {
        const auto* fit = o.GetComponent<FitContent>();
        if (!fit || !fit->Enabled()) return {r, f};
        return FitChildren(o, *fit, r, f);
    }

    std::vector<ui::Rect> placed;
    bool stopped = false;

private:
    void Visit(SceneObject& o, const ui::Rect& r, const Frame& f) {
        if (&o == stopAt_) stopped = true;
        if (stopped) return;
        const Frame own = Own(o, r, f);
        if (out_) out_->push_back(WidgetView{&o, ToScreen(r, own), r, own.scale, canvas_, own.origin});
        const auto [inner, frame] = Inner(o, r, own);
        for (std::size_t i = 0; i < o.ChildCount() && !stopped; ++i) {
            SceneObject& child = *o.Child(i);
            if (child.ActiveSelf() && !child.Destroyed()) Visit(child, Child(child, inner), frame);
        }
    }

    const UiSystem& ui_;
    std::vector<WidgetView>* out_;
    const SceneObject* stopAt_;
    const Canvas* canvas_ = nullptr;
};

std::vector<WidgetView> UiSystem::Layout() const {
    std::vector<WidgetView> out;
    Pass(*this, &out, nullptr).Run();
    return out;
}

std::optional<WidgetView> UiSystem::Locate(const SceneObject& object) const {
    std::vector<const SceneObject*> chain;  // object first, root last
    for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    std::size_t top = chain.size();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (HasEnabledCanvas(*chain[i])) top = i;  // keep the outermost
    }
    if (top == chain.size() || !chain[top]->ActiveInHierarchy()) return std::nullopt;
    const Canvas* canvas = chain[top]->GetComponent<Canvas>();
    Pass pass(*this, nullptr, nullptr);
    Frame frame = pass.RootFrame(*canvas);
    ui::Rect r = pass.RootRect(frame);
    for (std::size_t i = top + 1; i-- > 0;) {
        const SceneObject& o = *chain[i];
        if (i < top) r = Child(o, r);
        if (const auto* bar = o.GetComponent<HudBar>(); bar && bar->Enabled()) {
            // The bars placed before this one.
            Pass before(*this, nullptr, &o);
            before.Run();
            pass.placed = std::move(before.placed);
        }
        frame = pass.Own(o, r, frame);
        if (i == 0) break;
        std::tie(r, frame) = Pass::Inner(o, r, frame);
    }
    return WidgetView{const_cast<SceneObject*>(&object), ToScreen(r, frame), r, frame.scale, canvas, frame.origin};
}

std::optional<ui::Rect> UiSystem::ScreenRect(const SceneObject& object) const {
    const auto view = Locate(object);
    if (!view) return std::nullopt;
    return view->rect;
}

Vec2 UiSystem::ScreenToCanvas(const WidgetView& view, Vec2 screen) const {
    return Vec2{(screen.x - view.origin.x) / view.scale, (view.origin.y - screen.y) / view.scale};
}

UiHit UiSystem::HitTest(Vec2 point) const {
    const std::vector<WidgetView> views = Layout();
    // Last drawn is topmost, hence the reverse order.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (!it->rect.Contains(point) || !CatchesPointer(*it->object)) continue;
        return UiHit{it->object, HandlerFor(*it->object, &it->canvas->Object())};
    }
    return {};
}

PointerEvent UiSystem::EventFor(Component& handler, int pointer, Vec2 point) const {
    PointerEvent e;
    e.pointer = pointer;
    e.position = point;
    // Without an active canvas above the handler, the event keeps its default rectangle and scale.
    if (const auto view = Locate(handler.Object())) {
        e.rect = view->rect;
        e.scale = view->scale;
    }
    return e;
}

UiSystem::Capture* UiSystem::Find(int pointer) {
    for (auto& c : captures_) {
        if (c.pointer == pointer) return &c;
    }
    return nullptr;
}

bool UiSystem::PointerDown(int pointer, Vec2 point) {
    // The id is still held, so its release never came: end the old press without pressing
    // anything, keeping one capture per id.
    if (Find(pointer)) Release(pointer, point, false, nullptr);
    const UiHit hit = HitTest(point);
    if (!hit.object) return false;
    // A widget without a usable handler, such as a plain panel, still takes the press but leaves
    // no capture.
    if (Component* h = hit.handler) {
        if (auto* receiver = dynamic_cast<PointerReceiver*>(h)) {
            captures_.push_back(Capture{pointer, Weak<Component>(h), true, point});
            receiver->OnPointerDown(EventFor(*h, pointer, point));
        } else if (auto* s = dynamic_cast<Selectable*>(h); s && s->IsInteractable()) {
            captures_.push_back(Capture{pointer, Weak<Component>(h), false, point});
        }
    }
    return true;
}

void UiSystem::PointerMove(int pointer, Vec2 point) {
    Capture* capture = Find(pointer);
    if (!capture) return;
    // Kept for buttons as well, since CancelPointers releases at this position.
    capture->last = point;
    if (!capture->receiver) return;
    Component* c = capture->handler.Get();
    // A receiver that was destroyed or switched off during the drag loses its capture and gets no
    // OnPointerUp.
    if (!c || !c->IsActiveAndEnabled()) {
        std::erase_if(captures_, [pointer](const Capture& k) { return k.pointer == pointer; });
        return;
    }
    // The capture pointer must not be used after this call, as the receiver may change captures_.
    dynamic_cast<PointerReceiver*>(c)->OnPointerDrag(EventFor(*c, pointer, point));
}

bool UiSystem::PointerUp(int pointer, Vec2 point) {
    bool pressed = false;
    Release(pointer, point, true, &pressed);
    return pressed;
}

void UiSystem::Release(int pointer, Vec2 point, bool mayPress, bool* pressed) {
    Capture* found = Find(pointer);
    if (!found) return;
    // A copy, because the erase below invalidates the pointer into captures_.
    const Capture capture = *found;
    // Forget the capture before calling out: a listener may press again.
    std::erase_if(captures_, [pointer](const Capture& k) { return k.pointer == pointer; });
    Component* c = capture.handler.Get();
    if (!c || !c->IsActiveAndEnabled()) return;
    if (capture.receiver) {
        dynamic_cast<PointerReceiver*>(c)->OnPointerUp(EventFor(*c, pointer, point));
        return;
    }
    auto* s = dynamic_cast<Selectable*>(c);
    // Compares handlers, not the objects hit, so a press on a button's icon may end on its
    // background. Sliding off the button before release presses nothing.
    if (!mayPress || !s || !s->IsInteractable() || HitTest(point).handler != c) return;
    s->Press();
    if (pressed) *pressed = true;
}

void UiSystem::CancelPointers() {
    // Release erases the front capture and may call a receiver that changes the list, so the front
    // is read afresh each round.
    while (!captures_.empty()) {
        const Capture c = captures_.front();
        Release(c.pointer, c.last, false, nullptr);
    }
}

bool UiSystem::Click(Vec2 point) {
    PointerDown(kClickPointer, point);
    return PointerUp(kClickPointer, point);
}

// Stays true when the pointer slides off the button, until the release.
bool UiSystem::IsHeld(const Component* handler) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [handler](const Capture& c) { return !c.receiver && c.handler.Get() == handler; });
}

// Searches depth first from the roots, inactive objects included, so that a hidden button is
// reported as Inactive rather than NotFound. The screen plays no part: a button covered by another
// widget can be pressed this way.
PressResult UiSystem::PressButton(const std::string& name) {
    const bool byPath = name.find('/') != std::string::npos;
    std::optional<PressResult> firstFailure;
    Selectable* target = nullptr;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (target || o.Destroyed()) return;
        if (byPath ? ui::ObjectPath(o) == name : o.Name() == name) {
            // A matching object without a Selectable is no failure; the search goes on into its
            // children.
            if (auto* s = o.GetComponent<Selectable>()) {
                if (!o.ActiveInHierarchy() || !s->Enabled()) {
                    if (!firstFailure) firstFailure = PressResult::Inactive;
                } else if (!s->Interactable()) {
                    if (!firstFailure) firstFailure = PressResult::NotInteractable;
                } else {
                    target = s;
                    return;
                }
            }
        }
        for (std::size_t i = 0; i < o.ChildCount() && !target; ++i) visit(*o.Child(i));
    };
    for (std::size_t i = 0; i < runtime_.RootCount() && !target; ++i) visit(*runtime_.Root(i));
    if (!target) return firstFailure.value_or(PressResult::NotFound);
    // Pressed after the walk has ended, so listeners may change the tree without disturbing it.
    target->Press();
    return PressResult::Pressed;
}

}  // namespace engine
