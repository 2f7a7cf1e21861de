#pragma once
// The fonts texts are drawn in: one TrueType file baked at a few sizes with
// Latin and Cyrillic letters into the ImGui font atlas. A text of any size
// is drawn with the nearest baked size at or above it, scaled down, so large
// titles stay sharp.
#include <functional>
#include <string>
#include <vector>

struct ImFont;

namespace outpost_app {

// The font used when fontconfig finds none (Debian's fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file of the font fontconfig ranks first for sans-serif text among
// those that have every Latin and Cyrillic letter the texts use (a TrueType
// file, its first face), as the desktop would choose it; empty
// when there is none.
std::string FontconfigFont();

struct FontChoice {
    std::string path;     // empty: no font found, the built-in one is drawn with
    std::string warning;  // one line when no font was found
};
// The font of the texts: `given` (--font) when not empty, else what `query`
// finds (FontconfigFont), else `fallback` when that file exists.
FontChoice ChooseFont(const std::string& given, const std::function<std::string()>& query = FontconfigFont,
                      const std::string& fallback = kDefaultFontPath);

class FontSet {
public:
    // Adds the fonts to the current ImGui context's atlas; `pixelScale` is the
    // number of drawable pixels per window unit (2 on a high-DPI screen).
    // When the file cannot be used it falls back to ImGui's built-in font
    // (no Cyrillic) and `warning` says why.
    void Load(const std::string& path, float pixelScale, std::string& warning);

    // The font to draw `size` window units with.
    ImFont* ForSize(float size) const;
    bool HasCyrillic() const { return cyrillic_; }

private:
    struct Baked {
        float size;  // in window units
        ImFont* font;
    };
    std::vector<Baked> baked_;
    bool cyrillic_ = false;
};

}  // namespace outpost_app
