/*
 * Chooses the text tables of the current language and looks texts up in them. A selection stores
 * the id, moves the two table pointers and then raises the language event. The pointers are
 * static, so a lookup needs no component instance.
 */
#include "game/flow/Leng_select.h"

#include "engine/platform/system_locale.h"
#include "engine/scene/component_registry.h"
#include "game/flow/EventMenu.h"
#include "game/flow/TextRU.h"
#include "game/flow/TextUS.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(Leng_select)

namespace {
constexpr int kEnglish = 10;
constexpr int kRussian = 7;
}  // namespace

std::optional<std::string> Leng_select::TextRetern(ChouseText _chtext, int idtext) {
    if (AllScore::LangSel == 0) return std::nullopt;
    const TextTable* table = nullptr;
    switch (_chtext) {
        case ChouseText::_itemName: table = _langItemName_Text; break;
        case ChouseText::_menuText: table = _langMenu_Text; break;
    }
    // A language id without tables of its own (LangID(5) as the first
    // choice) has nothing to point at.
    if (!table || idtext < 0 || idtext >= kTextTableSize) return std::nullopt;
    // Returns a copy, so the caller's text does not change when the table is refilled or reset.
    return (*table)[static_cast<std::size_t>(idtext)];
}

void Leng_select::SetLanguageId(int id) {
    _langSelekt = id;
    AllScore::LangSel = id;
}

void Leng_select::DefaltLangSelect() {
    SetLanguageId(engine::SystemLocale::LanguageIsRussian() ? kRussian : kEnglish);
    ChangLangue();
}

void Leng_select::ChangLangue() {
    if (_langSelekt == kEnglish) {
        _langMenu_Text = &TextUS::MenuText;
        _langItemName_Text = &TextUS::Item_Text;
    } else if (_langSelekt == kRussian) {
        _langMenu_Text = &TextRU::MenuText;
        _langItemName_Text = &TextRU::Item_Text;
    }
    // Raised after the pointers have moved, because a listener that looks up its text during the
    // raise would otherwise get the previous language.
    LangEventStart();
}

void Leng_select::LangID(int IDlang) {
    if (IDlang == 0) {
        DefaltLangSelect();
        return;
    }
    SetLanguageId(IDlang);
    ChangLangue();
}

void Leng_select::LangEventStart() { EventMenu::LangChang(); }

void Leng_select::PResss() { ChangLangue(); }

// AllScore::LangSel is not touched here. If it still holds 7 or 10, TextRetern gets past its first
// check and returns nullopt because the table pointer is null.
void Leng_select::ResetProcessState() {
    _langMenu_Text = nullptr;
    _langItemName_Text = nullptr;
    TextUS::MenuText = {};
    TextUS::Item_Text = {};
    TextRU::MenuText = {};
    TextRU::Item_Text = {};
}

// A first choice on creation announces the change twice (once from
// DefaltLangSelect, once here); labels just refresh twice.
void Leng_select::OnCreate() {
    // Takes over an id already chosen in this process, so a component created later keeps that
    // language instead of asking the system again.
    _langSelekt = AllScore::LangSel;
    if (_langSelekt == 0) DefaltLangSelect();
    ChangLangue();
}

void Leng_select::OnUpdate() { ty = _langSelekt; }

void Leng_select::DeclareFields(engine::Fields& f) { f("_langSelekt", _langSelekt)("ty", ty); }

}  // namespace outpost
