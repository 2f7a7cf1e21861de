#include "apps/play/play_layout.h"

#include <charconv>

#include "apps/play/play_script.h"
#include "engine/core/printable.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/flow/SettingsPanel.h"
#include "game/shell/GameSettings.h"
#include "game/shell/Language.h"

namespace outpost_play {
namespace {

constexpr const char* kRectParts[] = {"x", "y", "width", "height", "right", "bottom"};

bool IsRectPart(const std::string& part) {
    for (const char* p : kRectParts) {
        if (part == p) return true;
    }
    return false;
}

// "TARGET[.PART]" with PART one of kRectParts.
void SplitRectPart(const std::string& rest, std::string& target, std::string& part) {
    const std::size_t dot = rest.rfind('.');
    if (dot != std::string::npos && dot > 0 && IsRectPart(rest.substr(dot + 1))) {
        target = rest.substr(0, dot);
        part = rest.substr(dot + 1);
    } else {
        target = rest;
        part.clear();
    }
}

std::optional<int> WholeNumber(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

struct SettingKey {
    const char* key;
    int min, max;  // for the numbers
};
constexpr SettingKey kNumberSettings[] = {{"musicVolume", 0, 100}, {"effectsVolume", 0, 100}, {"interfaceScale", 75, 200}};

}  // namespace

std::optional<bool> ParseLayoutQuery(const std::string& t, Query& q, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = "query '" + engine::Clipped(t) + "' " + why;
        return false;
    };
    if (t.rfind("rect:", 0) == 0) {
        q.kind = Query::Kind::Rect;
        SplitRectPart(t.substr(5), q.target, q.property);
        if (q.target.empty()) return fail("needs an object path: rect:PATH[.x|.y|.width|.height|.right|.bottom]");
        return true;
    }
    if (t.rfind("button:", 0) == 0) {
        std::string target, part;
        SplitRectPart(t.substr(7), target, part);
        const std::size_t dot = target.rfind(".rect");
        if (dot == std::string::npos || dot + 5 != target.size()) return std::nullopt;  // another button: query
        q.kind = Query::Kind::Rect;
        q.field = "button";
        q.target = target.substr(0, dot);
        q.property = part;
        if (q.target.empty()) return fail("needs a button: button:TARGET.rect");
        return true;
    }
    if (t.rfind("window.", 0) == 0) {
        q.kind = Query::Kind::Window;
        q.property = t.substr(7);
        if (q.property != "size" && q.property != "width" && q.property != "height") {
            return fail("expects window.size, window.width or window.height");
        }
        return true;
    }
    if (t == "player.head" || t.rfind("player.head.", 0) == 0) {
        q.kind = Query::Kind::Head;
        q.property = t.size() > 11 ? t.substr(12) : std::string();
        if (!q.property.empty() && q.property != "x" && q.property != "y") {
            return fail("expects player.head, player.head.x or player.head.y");
        }
        return true;
    }
    return std::nullopt;
}

bool CheckSetting(const std::string& key, const std::string& value, std::string* error) {
    if (key == "language") {
        // A code in the catalogues' form (en, pt_BR); whether its catalogue is
        // installed is known only when the line runs.
        const bool lower = value.size() >= 2 && value.size() <= 3 &&
                           value.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
        const auto bar = value.find('_');
        const bool region = bar != std::string::npos && bar >= 2 && bar <= 3 && value.size() == bar + 3 &&
                            value.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == bar &&
                            value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", bar + 1) == std::string::npos;
        if (lower || region) return true;
        *error = "set settings.language takes a language code such as en or ru";
        return false;
    }
    if (key == "fullscreen") {
        if (value == "true" || value == "false") return true;
        *error = "set settings.fullscreen takes true or false";
        return false;
    }
    for (const SettingKey& s : kNumberSettings) {
        if (key != s.key) continue;
        const auto n = WholeNumber(value);
        if (n && *n >= s.min && *n <= s.max) return true;
        *error = std::string("set settings.") + s.key + " takes a whole number from " + std::to_string(s.min) + " to " +
                 std::to_string(s.max);
        return false;
    }
    *error = "unknown setting '" + engine::Clipped(key) +
             "' (language, musicVolume, effectsVolume, interfaceScale, fullscreen)";
    return false;
}

bool ApplySetting(engine::Runtime& rt, const std::string& key, const std::string& value, std::string* error) {
    if (!CheckSetting(key, value, error)) return false;
    outpost::SettingsPanel* panel = outpost::SettingsPanel::instance.Get();
    const engine::UserSettings& now = outpost::GameSettings::Current();
    if (key == "language") {
        if (!outpost::Language::IsInstalled(value)) {
            std::string codes;
            for (const std::string& code : outpost::Language::Installed()) codes += (codes.empty() ? "" : " ") + code;
            *error = "no texts in the language " + value + " (installed: " + codes + ")";
            return false;
        }
        if (panel) {
            panel->SetLanguage(value);
        } else {
            outpost::GameSettings::ChooseLanguage(value);
        }
        return true;
    }
    if (key == "fullscreen") {
        const bool on = value == "true";
        if (on == now.fullscreen) return true;
        if (panel) {
            panel->ToggleFullscreen();
        } else {
            outpost::GameSettings::SetFullscreen(rt, on);
        }
        return true;
    }
    const int n = *WholeNumber(value);
    if (key == "musicVolume") {
        if (panel) panel->ChangeMusic(n - now.musicVolume);
        else outpost::GameSettings::SetMusicVolume(rt, n);
    } else if (key == "effectsVolume") {
        if (panel) panel->ChangeEffects(n - now.effectsVolume);
        else outpost::GameSettings::SetEffectsVolume(rt, n);
    } else {
        if (panel) panel->ChangeScale(n - now.interfaceScale);
        else outpost::GameSettings::SetInterfaceScale(rt, n);
    }
    return true;
}

std::optional<PlayValue> RectValue(engine::Runtime& rt, const engine::SceneObject& object, const std::string& part,
                                   std::string* error) {
    const auto r = rt.Service<engine::UiSystem>().ScreenRect(object);
    if (!r) {
        *error = engine::ui::ObjectPath(object) + " is not under an active canvas";
        return std::nullopt;
    }
    if (part == "x") return PlayValue::Number(r->x);
    if (part == "y") return PlayValue::Number(r->y);
    if (part == "width") return PlayValue::Number(r->width);
    if (part == "height") return PlayValue::Number(r->height);
    if (part == "right") return PlayValue::Number(r->x + r->width);
    if (part == "bottom") return PlayValue::Number(r->y + r->height);
    return PlayValue::Vector({r->x, r->y, r->width, r->height});
}

PlayValue WindowValue(engine::Runtime& rt, const std::string& part) {
    const engine::Vec2 size = rt.Service<engine::UiSystem>().ScreenSize();
    if (part == "width") return PlayValue::Number(size.x);
    if (part == "height") return PlayValue::Number(size.y);
    return PlayValue::Vector({size.x, size.y});
}

std::optional<PlayValue> HeadValue(engine::Runtime& rt, const std::string& part, std::string* error) {
    const engine::SceneObject* player = rt.FindWithTag("Player");
    const auto* body = player ? player->GetComponent<engine::CharacterController>() : nullptr;
    if (!body) {
        *error = "there is no player with a character controller (no active object tagged Player)";
        return std::nullopt;
    }
    const engine::Camera* camera = engine::Camera::Main(rt);
    if (!camera) {
        *error = "there is no main camera to see the player's head";
        return std::nullopt;
    }
    const engine::Vec3 head = player->Position() + body->Center() + engine::Vec3(0.0f, body->Height() * 0.5f, 0.0f);
    const engine::Vec2 size = rt.Service<engine::UiSystem>().ScreenSize();
    const auto pixel = camera->WorldToScreen(head, size.x, size.y);
    if (!pixel) {
        *error = "the player's head is behind the camera";
        return std::nullopt;
    }
    if (part == "x") return PlayValue::Number(pixel->x);
    if (part == "y") return PlayValue::Number(pixel->y);
    return PlayValue::Vector({pixel->x, pixel->y});
}

}  // namespace outpost_play
