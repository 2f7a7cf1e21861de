/*
 * Turns the laid-out widgets of a runtime into ImGui draw commands. UiPainter::Draw walks the
 * views in layout order and, for each object, draws its graphic, then its label, the highlight
 * frame and a held joystick. Graphics other than sliders go through DrawPicture, which picks a
 * texture, a plain rectangle or a badge made from the picture's name. Labels are split into
 * measured pieces, wrapped into lines and then placed. The textures are kept between frames in a
 * map owned by the painter, so a GL context must be current both while drawing and when the
 * painter is destroyed.
 */
#include "apps/outpost/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <imgui.h>

#include "apps/outpost/picture_art.h"
#include "engine/input/joystick.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace outpost_app {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The keyboard's highlight: a frame this far outside the widget, in window units.
constexpr float kHighlightGap = 5.0f;
constexpr float kHighlightWidth = 4.0f;
constexpr ImU32 kHighlightColor = IM_COL32(255, 236, 120, 255);

// Clamping comes before scaling, so a channel outside 0 to 1 cannot spill into its neighbours in
// the packed value. A channel of 0.5 gives 127.5 and rounds to 128.
ImU32 ToImColor(const engine::Color& c) {
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A widget that would not react: washed towards grey and dimmed.
engine::Color Greyed(const engine::Color& c) {
    // The weights follow the eye's sensitivity to red, green and blue. Pure red has a grey of 0.3;
    // moving three quarters of the way there and dimming gives about 0.36 red and 0.17 green and
    // blue.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto mix = [grey](float v) { return (v + (grey - v) * 0.75f) * 0.75f; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a * 0.85f};
}

// Alpha is left alone, so a held widget stays as opaque as before. Applied twice, as for badge
// edges, it leaves about 61 percent of the brightness.
engine::Color Darker(const engine::Color& c) { return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a}; }

ImVec2 V(glm::vec2 p) { return ImVec2(p.x, p.y); }

// One word, space or line break of a label, measured.
struct Piece {
    // Stays empty for a line break, which carries only the size and font that give an empty line
    // its height.
    std::string text;
    ImU32 color = 0;
    float size = 0.0f;  // screen units
    ImFont* font = nullptr;
    float width = 0.0f;
    bool space = false;
    bool lineBreak = false;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0.0f;    // without trailing spaces
    float ascent = 0.0f;   // tallest piece's ascent
    float height = 0.0f;
};

// The font's ascent is stored for its own FontSize and has to be scaled to the drawn size: an
// ascent of 15 at size 20 becomes 30 at size 40.
float AscentOf(const Piece& p) { return p.font->Ascent * p.size / p.font->FontSize; }

// Cuts each run into words, stretches of blanks and single line breaks, so that wrapping can move
// whole words. "Hi  there\n" gives "Hi", two spaces as one piece, "there" and a break. The end of
// a run also ends a piece, which lets each piece have one colour, size and font.
std::vector<Piece> SplitRuns(const std::vector<engine::ui::TextRun>& runs, float scale, const FontSet& fonts) {
    std::vector<Piece> out;
    for (const engine::ui::TextRun& run : runs) {
        // The floor of one unit keeps a tiny scale from producing a zero or negative text size.
        const float size = std::max(run.size * scale, 1.0f);
        ImFont* font = fonts.ForSize(size);
        const ImU32 color = ToImColor(run.color);
        std::size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            Piece p;
            p.color = color;
            p.size = size;
            p.font = font;
            if (t[i] == '\n') {
                p.lineBreak = true;
                ++i;
            } else if (t[i] == ' ' || t[i] == '\t') {
                const std::size_t j = t.find_first_not_of(" \t", i);
                p.text = t.substr(i, j == std::string::npos ? std::string::npos : j - i);
                p.space = true;
                i = j == std::string::npos ? t.size() : j;
            } else {
                std::size_t j = t.find_first_of(" \t\n", i);
                if (j == std::string::npos) j = t.size();
                p.text = t.substr(i, j - i);
                i = j;
            }
            if (!p.lineBreak) {
                p.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, p.text.c_str(), p.text.c_str() + p.text.size()).x;
            }
            out.push_back(std::move(p));
        }
    }
    return out;
}

// Fills lines greedily with whole pieces. With a limit of 100, a word of 60, a space of 5 and a
// word of 50 would need 115, so the second word starts a new line and the first line's width is
// 60. A word wider than the limit is not split; it stands on its own line and sticks out. The
// result has at least one line, even without pieces.
std::vector<Line> WrapPieces(std::vector<Piece> pieces, float maxWidth) {
    std::vector<Line> lines(1);
    // Closes the current line and opens the next. A line break passes itself so that a blank line
    // gets a height; wrapping passes null because it closes only lines that already hold pieces.
    auto finish = [&lines](const Piece* sizeOf) {
        Line& l = lines.back();
        // An empty line still has the height of its text size.
        if (l.pieces.empty() && sizeOf) {
            l.ascent = AscentOf(*sizeOf);
            l.height = sizeOf->size;
        }
        lines.emplace_back();
    };
    for (Piece& p : pieces) {
        if (p.lineBreak) {
            finish(&p);
            continue;
        }
        Line& line = lines.back();
        float used = 0.0f;
        for (const Piece& q : line.pieces) used += q.width;
        // Blanks never cause a wrap, they may hang over the edge. The half unit of slack keeps
        // float rounding from wrapping a text that exactly fits.
        if (!p.space && !line.pieces.empty() && used + p.width > maxWidth + 0.5f) {
            finish(nullptr);
        }
        Line& target = lines.back();
        if (p.space && target.pieces.empty() && lines.size() > 1 && !pieces.empty()) {
            // Spaces at the start of a wrapped line are dropped.
            continue;
        }
        // Both maxima must be taken before the piece is moved into the line. They let runs of
        // different sizes share one line and baseline.
        target.ascent = std::max(target.ascent, AscentOf(p));
        target.height = std::max(target.height, p.size);
        target.pieces.push_back(std::move(p));
    }
    // The trailing sum grows over blanks and falls back to zero at each word, so only blanks after
    // the last word are taken off. Otherwise they would shift centred and right-aligned lines to
    // the left.
    for (Line& l : lines) {
        float w = 0.0f, trailing = 0.0f;
        for (const Piece& p : l.pieces) {
            w += p.width;
            trailing = p.space ? trailing + p.width : 0.0f;
        }
        l.width = w - trailing;
    }
    // A final line break opens a line that nothing follows; dropping it keeps "a\n" as tall as
    // "a".
    if (lines.back().pieces.empty() && lines.size() > 1) lines.pop_back();
    return lines;
}

// The mark sits in a square as tall as the widget at its left end, so a wide toggle has it on the
// left and not in the middle.
void DrawCheckMark(ImDrawList& list, glm::vec2 p0, glm::vec2 p1, ImU32 color) {
    const float s = std::min(p1.x - p0.x, p1.y - p0.y) * 0.7f;
    const glm::vec2 c(p0.x + (p1.y - p0.y) * 0.5f, (p0.y + p1.y) * 0.5f);
    const ImVec2 pts[3] = {ImVec2(c.x - s * 0.35f, c.y), ImVec2(c.x - s * 0.1f, c.y + s * 0.28f),
                           ImVec2(c.x + s * 0.38f, c.y - s * 0.3f)};
    list.AddPolyline(pts, 3, color, 0, std::max(2.0f, s * 0.14f));
}

// Pie slices clockwise from the top, cut to the rectangle; each slice spans
// at most a quarter turn so that it stays convex. With a texture the slices
// show the picture's matching part.
void DrawRadialFill(ImDrawList& list, glm::vec2 p0, glm::vec2 p1, float amount, ImU32 color,
                    ImTextureID texture = nullptr) {
    if (amount <= 0.0f) return;
    const glm::vec2 c = (p0 + p1) * 0.5f;
    const glm::vec2 size = p1 - p0;
    // Half the diagonal, so that the fan reaches out to the corners; the clip rectangle trims what
    // lies beyond the edges.
    const float r = glm::length(size) * 0.5f;
    const float end = 2.0f * kPi * std::min(amount, 1.0f);
    constexpr int kSteps = 12;
    list.PushClipRect(V(p0), V(p1), true);
    if (texture) list.PushTextureID(texture);
    // Untextured triangles still sample the font atlas, so they need its white pixel to show the
    // plain colour.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uv = [&](ImVec2 p) {
        return texture ? ImVec2((p.x - p0.x) / size.x, (p.y - p0.y) / size.y) : white;
    };
    // An amount of 0.3 ends at 0.6 pi and takes two slices, a full quarter and then a tenth of pi.
    // Each slice is a fan of twelve triangles around the centre.
    for (float from = 0.0f; from < end; from += kPi * 0.5f) {
        const float to = std::min(from + kPi * 0.5f, end);
        // The raw Prim calls write into space reserved beforehand, so this count must match the
        // three indices and three vertices written in every step below.
        list.PrimReserve(kSteps * 3, kSteps * 3);
        for (int i = 0; i < kSteps; ++i) {
            // Angle zero points right and screen y grows downwards, so starting at minus a quarter
            // turn puts the beginning at the top and growing angles run clockwise.
            const float a0 = -kPi * 0.5f + from + (to - from) * static_cast<float>(i) / kSteps;
            const float a1 = -kPi * 0.5f + from + (to - from) * static_cast<float>(i + 1) / kSteps;
            const ImVec2 q0(c.x, c.y);
            const ImVec2 q1(c.x + r * std::cos(a0), c.y + r * std::sin(a0));
            const ImVec2 q2(c.x + r * std::cos(a1), c.y + r * std::sin(a1));
            for (const ImVec2& q : {q0, q1, q2}) {
                list.PrimWriteIdx(static_cast<ImDrawIdx>(list._VtxCurrentIdx));
                list.PrimWriteVtx(q, uv(q), color);
            }
        }
    }
    if (texture) list.PopTextureID();
    list.PopClipRect();
}

}  // namespace

UiPainter::~UiPainter() {
    for (auto& [picture, texture] : textures_) glDeleteTextures(1, &texture.id);
}

// Returns the cached texture while the picture's dimensions match; otherwise uploads the pixels,
// reusing the texture name if the picture already had one. The key is the picture's address. The
// caller must have checked that the pixel buffer is large enough, because the upload reads width
// times height times four bytes.
GLuint UiPainter::TextureFor(const engine::Picture& picture) {
    const std::size_t bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    auto it = textures_.find(&picture);
    if (it != textures_.end() && it->second.width == picture.width && it->second.height == picture.height &&
        it->second.bytes == bytes) {
        return it->second.id;
    }
    Texture t;
    if (it != textures_.end()) {
        t = it->second;
    } else {
        glGenTextures(1, &t.id);
    }
    t.width = picture.width;
    t.height = picture.height;
    t.bytes = bytes;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // No mipmaps are uploaded, and OpenGL's default minifying filter expects them; without this
    // setting the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    textures_[&picture] = t;
    return t.id;
}

// Tries three cases in order: a picture with enough pixels is drawn as a texture, no picture at
// all as a plain shape in the tint, and a picture with only a name as a badge. A negative `radial`
// means the whole picture.
void UiPainter::DrawPicture(ImDrawList& list, const engine::Picture* picture, glm::vec2 p0, glm::vec2 p1,
                            const engine::Color& tint, const FontSet& fonts, float rounding, float radial) {
    const glm::vec2 size = p1 - p0;
    // This also protects the texture coordinates of the radial fill, which divide by the size.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const bool hasPixels = picture && picture->width > 0 && picture->height > 0 &&
                           picture->rgba.size() >= static_cast<std::size_t>(picture->width) *
                                                       static_cast<std::size_t>(picture->height) * 4;
    if (hasPixels) {
        const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(TextureFor(*picture)));
        if (radial >= 0.0f) {
            DrawRadialFill(list, p0, p1, radial, ToImColor(tint), id);
        } else {
            list.AddImage(id, V(p0), V(p1), ImVec2(0, 0), ImVec2(1, 1), ToImColor(tint));
        }
        return;
    }
    if (!picture) {
        if (radial >= 0.0f) DrawRadialFill(list, p0, p1, radial, ToImColor(tint));
        else list.AddRectFilled(V(p0), V(p1), ToImColor(tint), rounding);
        return;
    }
    // A picture known only by its name. Under a colour (a yellow button, a
    // dark panel) the colour is what the designer meant to show; a white
    // one (icons) shows the name's own colour.
    const PictureArt art = ArtForName(picture->name);
    const bool white = tint.r > 0.98f && tint.g > 0.98f && tint.b > 0.98f;
    const engine::Color base = white ? Multiply(art.fill, tint) : tint;
    // Bright badges get dark ink and dark ones white, judged by perceived brightness: a pure
    // yellow comes to about 0.93 and takes dark letters, a pure blue to 0.07 and takes white ones.
    const float lum = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
    const engine::Color inkColor = lum > 0.55f ? engine::Color{0.08f, 0.08f, 0.1f, 1.0f} : engine::kWhite;
    const ImU32 fill = ToImColor(base);
    const ImU32 edge = ToImColor(Darker(Darker(base)));
    // The ink fades with the tint, so the letters of a half-transparent icon do not stay solid.
    const ImU32 ink = ToImColor({inkColor.r, inkColor.g, inkColor.b, inkColor.a * tint.a});
    const float side = std::min(size.x, size.y);
    const glm::vec2 c = (p0 + p1) * 0.5f;
    // Backgrounds (panels, wide buttons) show no initials: they would sit
    // under the widget's own texts.
    const bool squareish = size.x < side * 1.6f && size.y < side * 1.6f;
    const float stroke = std::clamp(side * 0.04f, 1.0f, 3.0f);
    if (radial >= 0.0f) {
        DrawRadialFill(list, p0, p1, radial, fill);
    } else if (!squareish || art.shape == BadgeShape::RoundedSquare) {
        const float r = squareish ? std::max(rounding, side * 0.22f) : rounding;
        list.AddRectFilled(V(p0), V(p1), fill, r);
        list.AddRect(V(p0), V(p1), edge, r, 0, stroke);
    } else if (art.shape == BadgeShape::Circle) {
        list.AddCircleFilled(V(c), side * 0.5f, fill, 40);
        // The stroke is centred on its radius; pulling it in by half its width keeps the edge
        // inside the badge.
        list.AddCircle(V(c), side * 0.5f - stroke * 0.5f, edge, 40, stroke);
    } else {
        const float h = side * 0.5f;
        const ImVec2 q[4] = {ImVec2(c.x, c.y - h), ImVec2(c.x + h, c.y), ImVec2(c.x, c.y + h), ImVec2(c.x - h, c.y)};
        list.AddConvexPolyFilled(q, 4, fill);
        list.AddPolyline(q, 4, edge, ImDrawFlags_Closed, stroke);
    }
    if (!squareish) return;
    // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and are
    // skipped, so an accented letter of two bytes counts once. More letters mean a smaller text:
    // on a side of 100, one is drawn at 55, two at 42 and more at 32.
    const auto letters = std::count_if(art.initials.begin(), art.initials.end(),
                                       [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
    const float textSize = side * (letters <= 1 ? 0.55f : letters == 2 ? 0.42f : 0.32f);
    ImFont* font = fonts.ForSize(textSize);
    const ImVec2 ts = font->CalcTextSizeA(textSize, FLT_MAX, 0.0f, art.initials.c_str());
    list.AddText(font, textSize, ImVec2(c.x - ts.x * 0.5f, c.y - ts.y * 0.5f), ink, art.initials.c_str());
}

// Wraps the runs to the rectangle's width, then places the block vertically and each line
// horizontally. An alignment that names neither side of an axis is centred on it: 40 units of text
// in a height of 100 start at 30. Text taller than the rectangle is not cut here, and when centred
// it sticks out equally above and below.
void UiPainter::DrawLabel(ImDrawList& list, const engine::LabelBase& label, const engine::WidgetView& view,
                          const FontSet& fonts) {
    std::vector<Line> lines = WrapPieces(SplitRuns(label.Runs(), view.scale, fonts), view.rect.width);
    float total = 0.0f;
    for (const Line& l : lines) total += l.height;
    using A = engine::TextAlignment;
    const A a = label.Alignment();
    const bool top = a == A::TopLeft || a == A::Top || a == A::TopRight;
    const bool bottom = a == A::BottomLeft || a == A::Bottom || a == A::BottomRight;
    const bool left = a == A::TopLeft || a == A::Left || a == A::BottomLeft;
    const bool right = a == A::TopRight || a == A::Right || a == A::BottomRight;
    float y = view.rect.y + (top ? 0.0f : bottom ? view.rect.height - total : (view.rect.height - total) * 0.5f);
    for (const Line& l : lines) {
        float x = view.rect.x + (left ? 0.0f : right ? view.rect.width - l.width : (view.rect.width - l.width) * 0.5f);
        for (const Piece& p : l.pieces) {
            // Blanks draw nothing but still move x on. Lowering each piece by the difference in
            // ascent puts large and small runs on one baseline.
            if (!p.space) {
                list.AddText(p.font, p.size, ImVec2(x, y + l.ascent - AscentOf(p)), p.color, p.text.c_str(),
                             p.text.c_str() + p.text.size());
            }
            x += p.width;
        }
        y += l.height;
    }
}

int UiPainter::Draw(engine::Runtime& runtime, ImDrawList& list, const FontSet& fonts,
                    const engine::SceneObject* highlight) {
    engine::UiSystem& ui = runtime.Service<engine::UiSystem>();
    int drawn = 0;
    for (const engine::WidgetView& view : ui.Layout()) {
        const engine::SceneObject& o = *view.object;
        const glm::vec2 p0(view.rect.x, view.rect.y);
        const glm::vec2 p1(view.rect.x + view.rect.width, view.rect.y + view.rect.height);
        // Corners follow the shorter side and stop growing at 14: a 200 by 50 widget gets 6.
        const float rounding = std::min(std::min(view.rect.width, view.rect.height) * 0.12f, 14.0f);

        if (const auto* g = o.GetComponent<engine::Graphic>(); g && g->Enabled()) {
            // Graphics and labels are counted separately, so an object with both adds two to the
            // result.
            ++drawn;
            engine::Color color = g->GetColor();
            // Not being interactable wins over being held, so the two changes of colour are never
            // combined.
            if (const auto* s = dynamic_cast<const engine::Selectable*>(g)) {
                if (!s->IsInteractable()) color = Greyed(color);
                else if (ui.IsHeld(s)) color = Darker(color);
            }
            if (const auto* slider = dynamic_cast<const engine::Slider*>(g)) {
                list.AddRectFilled(V(p0), V(p1), ToImColor(color), rounding);
                const float fill = slider->NormalizedValue();
                // At zero the bar is skipped, as it would have no width.
                if (fill > 0.0f) {
                    const glm::vec2 f1(p0.x + (p1.x - p0.x) * fill, p1.y);
                    list.AddRectFilled(V(p0), V(f1), ToImColor(slider->FillColor()), rounding);
                }
            } else if (const auto* image = dynamic_cast<const engine::Image*>(g);
                       image && image->Fill() != engine::ImageFill::None) {
                const float amount = image->FillAmount();
                if (image->Fill() == engine::ImageFill::Radial) {
                    DrawPicture(list, g->Sprite(), p0, p1, color, fonts, rounding, amount);
                } else {
                    glm::vec2 c0 = p0, c1 = p1;
                    // A horizontal fill grows from the left and a vertical one from the bottom: at
                    // 0.25 a picture 200 high shows its lowest 50. Clipping cuts the picture where
                    // a smaller rectangle would squeeze it.
                    if (image->Fill() == engine::ImageFill::Horizontal) c1.x = p0.x + (p1.x - p0.x) * amount;
                    else c0.y = p1.y - (p1.y - p0.y) * amount;
                    list.PushClipRect(V(c0), V(c1), true);
                    DrawPicture(list, g->Sprite(), p0, p1, color, fonts, rounding);
                    list.PopClipRect();
                }
            } else {
                DrawPicture(list, g->Sprite(), p0, p1, color, fonts, rounding);
            }
            if (const auto* t = dynamic_cast<const engine::Toggle*>(g); t && t->IsOn()) {
                // Uses the colour after greying or darkening, so the mark contrasts with what is
                // really on screen.
                const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
                DrawCheckMark(list, p0, p1, lum > 0.6f ? IM_COL32(30, 30, 30, 255) : IM_COL32(255, 255, 255, 255));
            }
        }
        if (const auto* label = o.GetComponent<engine::LabelBase>(); label && label->Enabled()) {
            ++drawn;
            DrawLabel(list, *label, view, fonts);
        }
        if (&o == highlight) {
            const glm::vec2 pad(kHighlightGap);
            list.AddRect(V(p0 - pad), V(p1 + pad), kHighlightColor, rounding + kHighlightGap, 0, kHighlightWidth);
        }
        if (const auto* stick = o.GetComponent<engine::Joystick>(); stick && stick->Enabled() && stick->Held()) {
            const engine::SceneObject* base = stick->Background();
            // An active background object with a graphic is itself part of the widget tree, so the
            // plain ring and knob would be drawn on top of it.
            const bool drawnByTree = base && base->ActiveInHierarchy() && base->GetComponent<engine::Graphic>();
            if (!drawnByTree) {
                const glm::vec2 c = stick->CenterOnScreen();
                const float r = std::max(stick->RadiusOnScreen(), 8.0f);
                const glm::vec2 k = c + stick->HandleOffsetOnScreen();
                list.AddCircleFilled(V(c), r, IM_COL32(255, 255, 255, 50), 48);
                list.AddCircle(V(c), r, IM_COL32(255, 255, 255, 160), 48, 3.0f);
                list.AddCircleFilled(V(k), r * 0.4f, IM_COL32(255, 255, 255, 190), 32);
            }
        }
    }
    return drawn;
}

}  // namespace outpost_app
