#pragma once
// Text labels of the widget tree: a plain label and a rich-text label whose
// text may carry colour and size tags (see rich_text.h).
//
// Both draw their runs (Runs) in the label's rectangle. A RichLabel always
// reads the tags; a TextLabel reads them while `richText` is set (the
// default) and otherwise shows its text exactly as written. Labels never take
// pointer presses: a press on a label goes to what lies under it.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"  // so users of labels can call GetComponent<TextLabel>()
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// What both labels share; GetComponent<LabelBase>() finds either kind.
class LabelBase : public Component {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // Font size in canvas units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    virtual bool ReadsTags() const = 0;
    // The text in runs of one colour and size, the label's own colour and
    // size where no tag says otherwise.
    std::vector<ui::TextRun> Runs() const;
    // The text as shown, without markup.
    std::string ShownText() const { return ui::PlainText(Runs()); }

    void DeclareFields(Fields& f) override;

private:
    std::string text_;
    Color color_ = kBlack;
    float fontSize_ = 28.0f;
    TextAlignment alignment_ = TextAlignment::TopLeft;
};

class TextLabel : public LabelBase {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<TextLabel>(); }
    bool ReadsTags() const override { return richText_; }
    void SetRichText(bool on) { richText_ = on; }

    void DeclareFields(Fields& f) override;

private:
    bool richText_ = true;
};

class RichLabel : public LabelBase {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<RichLabel>(); }
    bool ReadsTags() const override { return true; }
};

}  // namespace engine
