#include "game/flow/TextId.h"

#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "game/flow/EventMenu.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextRU.h"
#include "game/flow/TextUS.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(TextId)

const char* AppText(AppTextId id) {
    constexpr int kRussian = 7;  // Leng_select's id of Russian
    const bool russian = AllScore::LangSel == kRussian ||
                         (AllScore::LangSel == 0 && engine::SystemLocale::LanguageIsRussian());
    return russian ? TextRU::AppText(id) : TextUS::AppText(id);
}

void TextId::Refresh() {
    const std::string shown = Leng_select::TextRetern(chouseText, texNamber).value_or("");
    if (engine::TextLabel* label = text_.Get()) label->SetText(shown);
    if (engine::RichLabel* label = richText_.Get()) label->SetText(shown);
}

void TextId::OnStart() {
    text_ = GetComponent<engine::TextLabel>();
    richText_ = GetComponent<engine::RichLabel>();
    EventMenu::_onLangChange.Subscribe(this, &TextId::Refresh);
    Refresh();
}

void TextId::OnEnable() { Refresh(); }

// The hub skips listeners whose component is gone, but the entry would stay
// for the rest of the run; labels come and go with every panel.
void TextId::OnDestroy() { EventMenu::_onLangChange.Unsubscribe(this, &TextId::Refresh); }

void TextId::DeclareFields(engine::Fields& f) { f("chouseText", chouseText)("texNamber", texNamber); }

}  // namespace outpost
