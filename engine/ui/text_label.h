#pragma once
// Text labels of the widget tree: a plain label and a rich-text label whose
// text may carry colour and size tags.
#include <string>

#include "engine/scene/component.h"

namespace engine {

class TextLabel : public ComponentOf<TextLabel> {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    void DeclareFields(Fields& f) override { f("text", text_); }

private:
    std::string text_;
};

class RichLabel : public ComponentOf<RichLabel> {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    void DeclareFields(Fields& f) override { f("text", text_); }

private:
    std::string text_;
};

}  // namespace engine
