#include "game/shell/TextBinding.h"

#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"
#include "game/shell/RussianTexts.h"
#include "game/shell/EnglishTexts.h"

namespace outpost {

OUTPOST_COMPONENT(TextBinding)

const char* AppText(AppTextId id) {
    return Language::Shown() == "ru" ? RussianTexts::AppText(id) : EnglishTexts::AppText(id);
}

void TextBinding::Refresh() {
    const std::string shown = Language::TextOf(textTable, textureNumber).value_or("");
    if (engine::TextLabel* label = text_.Get()) label->SetText(shown);
    if (engine::RichLabel* label = richText_.Get()) label->SetText(shown);
}

void TextBinding::OnStart() {
    text_ = GetComponent<engine::TextLabel>();
    richText_ = GetComponent<engine::RichLabel>();
    EventHub::onLanguageChange.Subscribe(this, &TextBinding::Refresh);
    Refresh();
}

void TextBinding::OnEnable() { Refresh(); }

// The hub skips listeners whose component is gone, but the entry would stay
// for the rest of the run; labels come and go with every panel.
void TextBinding::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &TextBinding::Refresh); }

void TextBinding::DeclareFields(engine::Fields& f) { f("textTable", textTable)("textureNumber", textureNumber); }

}  // namespace outpost
