#include "apps/outpost/options.h"

#include <charconv>
#include <functional>
#include <map>

namespace outpost_app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720" with both sides between 1 and 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    using Setter = std::function<std::string(const std::string&)>;  // returns an error or ""
    const std::map<std::string, Setter> valued = {
        {"--lang", [&](const std::string& v) -> std::string {
             if (v != "en" && v != "ru") return "--lang must be en or ru, not '" + v + "'";
             o.lang = v;
             return {};
         }},
        {"--data-dir", [&](const std::string& v) -> std::string {
             if (v.empty()) return "--data-dir needs a folder";
             o.dataDir = v;
             return {};
         }},
        {"--font", [&](const std::string& v) -> std::string {
             if (v.empty()) return "--font needs a TTF file";
             o.fontPath = v;
             return {};
         }},
        {"--size", [&](const std::string& v) -> std::string {
             if (!ParseSize(v, o.width, o.height)) return "--size must be WIDTHxHEIGHT (1 to 16384 each), not '" + v + "'";
             return {};
         }},
        {"--seed", [&](const std::string& v) -> std::string {
             std::uint64_t s = 0;
             if (!ParseNumber(v, s)) return "--seed must be a whole number from 0, not '" + v + "'";
             o.seed = s;
             return {};
         }},
        {"--screenshot", [&](const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot needs a file name";
             o.screenshot = v;
             return {};
         }},
        {"--frames", [&](const std::string& v) -> std::string {
             int n = 0;
             if (!ParseNumber(v, n) || n < 1) return "--frames must be a whole number from 1, not '" + v + "'";
             o.frames = n;
             return {};
         }},
        {"--scene", [&](const std::string& v) -> std::string {
             if (v.empty()) return "--scene needs a scene file or a build index";
             o.scene = v;
             return {};
         }},
    };
    const std::map<std::string, bool*> switches = {
        {"--windowed", &o.windowed}, {"--headless", &o.headless}, {"--help", &o.help}, {"-h", &o.help}};

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        if (auto s = switches.find(flag); s != switches.end()) {
            if (value) {
                r.error = flag + " takes no value";
                return r;
            }
            *s->second = true;
            continue;
        }
        auto v = valued.find(flag);
        if (v == valued.end()) {
            r.error = flag.rfind("-", 0) == 0 ? "unknown option '" + flag + "'" : "unexpected argument '" + flag + "'";
            return r;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                r.error = flag + " needs a value";
                return r;
            }
            value = args[++i];
        }
        if (std::string e = v->second(*value); !e.empty()) {
            r.error = e;
            return r;
        }
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = kDefaultScreenshotFrames;
    if (!o.screenshot.empty() && o.headless) r.error = "--screenshot draws the scene and cannot be combined with --headless";
    return r;
}

std::string HelpText() {
    return "Usage: outpost [options]\n"
           "\n"
           "  --lang en|ru         language of the texts (default: the system language)\n"
           "  --data-dir DIR       folder of the save file (default: the per-user data folder)\n"
           "  --windowed           run in a window instead of fullscreen\n"
           "  --size WxH           window and screenshot size in pixels (default 1280x720)\n"
           "  --seed N             seed of the random generator\n"
           "  --scene FILE|INDEX   start in this scene file or build index\n"
           "  --font FILE          TrueType font of the texts (default DejaVuSans)\n"
           "  --headless           run the scene a few seconds without a window and report\n"
           "  --frames N           run N frames of 1/60 s each, then exit\n"
           "  --screenshot FILE    save the last frame as a PNG and exit (after --frames, default 30)\n"
           "  --help               show this text\n"
           "\n"
           "Keys: arrows or WASD move, F11 or Alt+Enter toggles fullscreen,\n"
           "Escape asks to quit (Escape again or Enter quits, any other key stays).\n"
           "Without a display the game runs its headless demo instead.\n";
}

}  // namespace outpost_app
