#include "apps/outpost/font_set.h"

#include <algorithm>
#include <filesystem>

#include <fontconfig/fontconfig.h>
#include <imgui.h>

namespace outpost_app {
namespace {

// Window-unit sizes baked into the atlas.
constexpr float kBakedSizes[] = {16.0f, 28.0f, 48.0f, 80.0f};

// Letters that a font for both languages must have: both alphabets whole.
std::vector<FcChar32> NeededLetters() {
    std::vector<FcChar32> letters;
    for (FcChar32 c = 'A'; c <= 'Z'; ++c) letters.push_back(c);
    for (FcChar32 c = 'a'; c <= 'z'; ++c) letters.push_back(c);
    for (FcChar32 c = 0x0410; c <= 0x044F; ++c) letters.push_back(c);  // А..я
    letters.push_back(0x0401);                                         // Ё
    letters.push_back(0x0451);                                         // ё
    return letters;
}

}  // namespace

std::string FontconfigFont() {
    // The process's own configuration, loaded once and kept (as the
    // desktop's programs keep it).
    if (!FcInit()) return {};
    FcConfig* config = FcConfigGetCurrent();
    if (!config) return {};
    FcCharSet* needed = FcCharSetCreate();
    for (FcChar32 c : NeededLetters()) FcCharSetAddChar(needed, c);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ru"));
    FcPatternAddCharSet(pattern, FC_CHARSET, needed);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    std::string found;
    for (int i = 0; sorted && i < sorted->nfont && found.empty(); ++i) {
        FcPattern* font = sorted->fonts[i];
        FcCharSet* letters = nullptr;
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &letters) != FcResultMatch || !FcCharSetIsSubset(needed, letters)) {
            continue;
        }
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(format)) != "TrueType") {
            continue;
        }
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
        found = reinterpret_cast<const char*>(file);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(needed);
    return found;
}

FontChoice ChooseFont(const std::string& given, const std::function<std::string()>& query,
                      const std::string& fallback) {
    if (!given.empty()) return {given, {}};
    if (std::string found = query ? query() : std::string(); !found.empty()) return {found, {}};
    std::error_code ec;
    if (std::filesystem::is_regular_file(fallback, ec)) return {fallback, {}};
    return {{},
            "no font with Latin and Cyrillic letters: fontconfig finds none and " + fallback +
                " is missing; texts use the built-in font, which has no Cyrillic letters "
                "(install fonts-dejavu-core, or give --font FILE)"};
}

void FontSet::Load(const std::string& path, float pixelScale, std::string& warning) {
    ImGuiIO& io = ImGui::GetIO();
    baked_.clear();
    cyrillic_ = false;
    pixelScale = std::clamp(pixelScale, 1.0f, 4.0f);
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // the atlas is as tall as its glyphs need

    std::error_code ec;
    if (path.empty()) {
        // No font was found (ChooseFont said why): the built-in one.
    } else if (!std::filesystem::is_regular_file(path, ec)) {
        warning = "font " + path + " not found; texts use the built-in font without Cyrillic letters";
    } else {
        // Latin, Latin-1, Cyrillic, plus the punctuation the texts use.
        static ImVector<ImWchar> ranges;
        if (ranges.empty()) {
            ImFontGlyphRangesBuilder builder;
            builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
            builder.AddText("—–«»…×→←↑↓•№€₽✓★");
            builder.BuildRanges(&ranges);
        }
        for (float size : kBakedSizes) {
            ImFontConfig config;
            // Small text gains from sub-pixel placement; large glyphs do not
            // need it, and leaving it out halves their share of the atlas.
            config.OversampleH = size < 30.0f ? 2 : 1;
            config.OversampleV = 1;
            ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), size * pixelScale, &config, ranges.Data);
            if (!font) break;
            // Metrics in window units, so layout does not depend on the screen's density.
            font->Scale = 1.0f / pixelScale;
            baked_.push_back({size, font});
        }
        if (baked_.size() == std::size(kBakedSizes)) {
            cyrillic_ = true;
        } else {
            warning = "font " + path + " could not be read; texts use the built-in font without Cyrillic letters";
            io.Fonts->Clear();
            baked_.clear();
        }
    }
    if (baked_.empty()) {
        ImFontConfig config;
        config.SizePixels = 13.0f * pixelScale;
        ImFont* font = io.Fonts->AddFontDefault(&config);
        font->Scale = 1.0f / pixelScale;
        baked_.push_back({13.0f, font});
    }
    io.FontDefault = baked_.front().font;
}

ImFont* FontSet::ForSize(float size) const {
    for (const Baked& b : baked_) {
        if (b.size >= size) return b.font;
    }
    return baked_.empty() ? nullptr : baked_.back().font;
}

}  // namespace outpost_app
