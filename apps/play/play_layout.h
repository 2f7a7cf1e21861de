#pragma once
// What play scripts see of the interface's layout. Headless play lays the
// widget tree out with the window's own code (engine::UiSystem) for a
// nominal window, 1280 x 720 until `window WIDTH HEIGHT` says otherwise, so
// these numbers are the window's at that size.
//
//   window 800 600                    the window size headless play lays out for (held across relaunches)
//   set settings.interfaceScale 150   a setting applied as the settings panel applies it and written to
//                                     the settings file: language (en, ru), musicVolume and
//                                     effectsVolume (0-100), interfaceScale (75-200), fullscreen
//   window.size                       "WIDTH HEIGHT"; window.width, window.height
//   rect:PATH                         "X Y WIDTH HEIGHT" in window pixels (origin top left), as
//                                     drawn, the interface scale and any fitting included;
//                                     rect:PATH.x|y|width|height|right|bottom for one number
//   button:TARGET.rect[.PART]         the same for the button press TARGET would press
//   player.head                       "X Y": the top of the player's capsule projected through the
//                                     main camera to window pixels; player.head.x, player.head.y
#include <optional>
#include <string>

#include "apps/play/play_value.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace outpost_play {

struct Query;

// The layout queries above: nullopt when `text` is none of them, else
// whether it reads (false with `error` set).
std::optional<bool> ParseLayoutQuery(const std::string& text, Query& q, std::string* error);

// Checks `set settings.KEY VALUE` before anything runs.
bool CheckSetting(const std::string& key, const std::string& value, std::string* error);
// Applies it as the settings panel does (through the panel when the scene
// has one, so its labels follow). False with `error` when it cannot be done.
bool ApplySetting(engine::Runtime& runtime, const std::string& key, const std::string& value, std::string* error);

// The smallest and largest window headless play lays out for.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// The values of the queries (Query::Kind::Rect without its object, Window, Head).
std::optional<PlayValue> RectValue(engine::Runtime& runtime, const engine::SceneObject& object,
                                   const std::string& part, std::string* error);
PlayValue WindowValue(engine::Runtime& runtime, const std::string& part);
std::optional<PlayValue> HeadValue(engine::Runtime& runtime, const std::string& part, std::string* error);

}  // namespace outpost_play
