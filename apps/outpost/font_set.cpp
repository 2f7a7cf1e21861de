#include "apps/outpost/font_set.h"

#include <algorithm>
#include <filesystem>

#include <imgui.h>

namespace outpost_app {
namespace {

// Window-unit sizes baked into the atlas.
constexpr float kBakedSizes[] = {16.0f, 28.0f, 48.0f, 80.0f};

}  // namespace

void FontSet::Load(const std::string& path, float pixelScale, std::string& warning) {
    ImGuiIO& io = ImGui::GetIO();
    baked_.clear();
    cyrillic_ = false;
    pixelScale = std::clamp(pixelScale, 1.0f, 4.0f);
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // the atlas is as tall as its glyphs need

    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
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
