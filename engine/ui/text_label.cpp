/*
 * Turns a label's text into drawable runs and binds its fields for loading, the derived label
 * adding its own after the shared ones.
 */
#include "engine/ui/text_label.h"

namespace engine {

std::vector<ui::TextRun> LabelBase::Runs() const {
    if (ReadsTags()) return ui::ParseRichText(text_, color_, fontSize_);
    // The same result as the parser's, which leaves out empty runs.
    if (text_.empty()) return {};
    return {ui::TextRun{text_, color_, fontSize_}};
}

void LabelBase::DeclareFields(Fields& f) {
    f("text", text_)("color", color_)("fontSize", fontSize_)("alignment", alignment_);
}

void TextLabel::DeclareFields(Fields& f) {
    LabelBase::DeclareFields(f);
    f("richText", richText_);
}

}  // namespace engine
