#include "game/shell/TextBinding.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"
#include "game/shell/RussianTexts.h"
#include "game/shell/EnglishTexts.h"

namespace outpost {

OUTPOST_COMPONENT(TextBinding)
OUTPOST_COMPONENT(AppTextBinding)

// The ids a designer names in content.
OUTPOST_ENUM_NAMES(AppTextId, {{"CaptionStored", AppTextId::CaptionStored},
                               {"CaptionPerCycle", AppTextId::CaptionPerCycle},
                               {"CaptionLevel", AppTextId::CaptionLevel},
                               {"CaptionUpgradeCost", AppTextId::CaptionUpgradeCost},
                               {"CaptionInBackpack", AppTextId::CaptionInBackpack},
                               {"ObjectiveGoal", AppTextId::ObjectiveGoal}})

const char* AppText(AppTextId id) {
    return Language::Shown() == "ru" ? RussianTexts::AppText(id) : EnglishTexts::AppText(id);
}

std::string AppTextWith(AppTextId id, const std::string& value) {
    std::string text = AppText(id);
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

void AppTextBinding::Refresh() {
    if (engine::LabelBase* label = label_.Get()) label->SetText(AppText(text));
}

void AppTextBinding::OnStart() {
    label_ = GetComponent<engine::LabelBase>();
    EventHub::onLanguageChange.Subscribe(this, &AppTextBinding::Refresh);
    Refresh();
}

void AppTextBinding::OnEnable() { Refresh(); }

void AppTextBinding::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &AppTextBinding::Refresh); }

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
