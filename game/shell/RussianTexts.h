#pragma once
// The Russian text tables. Created empty (every entry null) at process start;
// the component fills menu ids 0..64 and item ids 0..25 when it is created,
// and the tables do not change afterwards. Language points its lookup at
// these very arrays.
#include "engine/scene/component.h"
#include "game/shell/Language.h"
#include "game/shell/TextBinding.h"

namespace outpost {

class RussianTexts : public engine::ComponentOf<RussianTexts> {
public:
    static inline TextTable MenuText{};   // TextTableKind::Menu
    static inline TextTable ItemText{};  // TextTableKind::ItemNames

    // The programs' own texts (TextBinding.h), not part of the tables above.
    static const char* AppText(AppTextId id);

    void OnCreate() override;
};

}  // namespace outpost
