#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ui/actions.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

bool HasEnabledCanvas(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->Enabled();
}

ui::Rect ToScreen(const ui::Rect& r, float scale, Vec2 screen) {
    return ui::Rect{r.x * scale, screen.y - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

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
            if (dynamic_cast<Selectable*>(c) || dynamic_cast<PointerReceiver*>(c)) return c;
        }
        if (at == canvasObject) break;
    }
    return nullptr;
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
        for (const SceneObject* p = c->Object().Parent(); p && !nested; p = p->Parent()) nested = HasEnabledCanvas(*p);
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

std::vector<WidgetView> UiSystem::Layout() const {
    std::vector<WidgetView> out;
    for (Canvas* canvas : Canvases()) {
        const float scale = ScaleOf(*canvas);
        const ui::Rect root{0.0f, 0.0f, screen_.x / scale, screen_.y / scale};
        std::function<void(SceneObject&, const ui::Rect&)> visit = [&](SceneObject& o, const ui::Rect& r) {
            out.push_back(WidgetView{&o, ToScreen(r, scale, screen_), r, scale, canvas});
            for (std::size_t i = 0; i < o.ChildCount(); ++i) {
                SceneObject& child = *o.Child(i);
                if (child.ActiveSelf() && !child.Destroyed()) visit(child, Child(child, r));
            }
        };
        visit(canvas->Object(), root);
    }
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
    const float scale = ScaleOf(*canvas);
    ui::Rect r{0.0f, 0.0f, screen_.x / scale, screen_.y / scale};
    for (std::size_t i = top; i-- > 0;) r = Child(*chain[i], r);
    return WidgetView{const_cast<SceneObject*>(&object), ToScreen(r, scale, screen_), r, scale, canvas};
}

std::optional<ui::Rect> UiSystem::ScreenRect(const SceneObject& object) const {
    const auto view = Locate(object);
    if (!view) return std::nullopt;
    return view->rect;
}

Vec2 UiSystem::ScreenToCanvas(const WidgetView& view, Vec2 screen) const {
    return Vec2{screen.x / view.scale, (screen_.y - screen.y) / view.scale};
}

UiHit UiSystem::HitTest(Vec2 point) const {
    const std::vector<WidgetView> views = Layout();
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
    if (Find(pointer)) Release(pointer, point, false, nullptr);
    const UiHit hit = HitTest(point);
    if (!hit.object) return false;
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
    capture->last = point;
    if (!capture->receiver) return;
    Component* c = capture->handler.Get();
    if (!c || !c->IsActiveAndEnabled()) {
        std::erase_if(captures_, [pointer](const Capture& k) { return k.pointer == pointer; });
        return;
    }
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
    if (!mayPress || !s || !s->IsInteractable() || HitTest(point).handler != c) return;
    s->Press();
    if (pressed) *pressed = true;
}

void UiSystem::CancelPointers() {
    while (!captures_.empty()) {
        const Capture c = captures_.front();
        Release(c.pointer, c.last, false, nullptr);
    }
}

bool UiSystem::Click(Vec2 point) {
    PointerDown(kClickPointer, point);
    return PointerUp(kClickPointer, point);
}

bool UiSystem::IsHeld(const Component* handler) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [handler](const Capture& c) { return !c.receiver && c.handler.Get() == handler; });
}

PressResult UiSystem::PressButton(const std::string& name) {
    const bool byPath = name.find('/') != std::string::npos;
    std::optional<PressResult> firstFailure;
    Selectable* target = nullptr;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (target || o.Destroyed()) return;
        if (byPath ? ui::ObjectPath(o) == name : o.Name() == name) {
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
    target->Press();
    return PressResult::Pressed;
}

}  // namespace engine
