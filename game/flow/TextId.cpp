#include "game/flow/TextId.h"

#include "engine/scene/component_registry.h"
#include "game/flow/EventMenu.h"
#include "game/flow/Leng_select.h"

namespace outpost {

OUTPOST_COMPONENT(TextId)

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
