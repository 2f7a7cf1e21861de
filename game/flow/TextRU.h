#pragma once
// The Russian text tables. Created empty (every entry null) at process start;
// the component fills menu ids 0..64 and item ids 0..25 when it is created,
// and the tables do not change afterwards. Leng_select points its lookup at
// these very arrays.
#include "engine/scene/component.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextId.h"

namespace outpost {

class TextRU : public engine::ComponentOf<TextRU> {
public:
    static inline TextTable MenuText{};   // ChouseText::_menuText
    static inline TextTable Item_Text{};  // ChouseText::_itemName

    // The programs' own texts (TextId.h), not part of the tables above.
    static const char* AppText(AppTextId id);

    void OnCreate() override;
};

}  // namespace outpost
