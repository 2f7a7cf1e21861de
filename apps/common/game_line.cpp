/*
 * Joins fields of three static AllScore records into one line of text, levels as plain integers
 * and the other amounts through Str.
 */
#include "apps/common/game_line.h"

#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost_app {

std::string GameLine() {
    using outpost::AllScore;
    using outpost::Str;
    // All three records are dereferenced below, so a single missing one is enough to give the
    // empty string.
    if (!AllScore::_kazna || !AllScore::_bacPac || !AllScore::_characteristic) return {};
    const auto& k = *AllScore::_kazna;
    // _maxBackAPcTemp is printed first as the room still free and _maxBackPacUpgrade after "of" as
    // the whole, so their order carries the meaning.
    const auto& b = *AllScore::_bacPac;
    const auto& c = *AllScore::_characteristic;
    // Totals and prices are shown without decimals, characteristics with one.
    return "level " + std::to_string(k._LvPers) + ", experience " + Str::StrChNull(k._dustTotal) + " of " +
           Str::StrChNull(k._lvPresNeedDust) + ", gold " + Str::StrChNull(k._goldTotal) + "; backpack level " +
           std::to_string(b._levelBacPac) + ", " + Str::StrChNull(b._maxBackAPcTemp) + " of " +
           Str::StrChNull(b._maxBackPacUpgrade) + " free, upgrade " + Str::StrChNull(b._costUpgrade) +
           "; health " + Str::StrCh(c._chHelth) + ", speed " + Str::StrCh(c._chSpeedMove) + ", armor " +
           Str::StrCh(c._chArmor) + ", regeneration " + Str::StrCh(c._chRegen) + ", attack " +
           Str::StrCh(c._chAtacaDamade) + ", attack speed " + Str::StrCh(c._chSpeedAtaka) + ", wood " +
           Str::StrCh(c._chTreesGet) + ", stone " + Str::StrCh(c._chStoneGet) + ", iron " +
           Str::StrCh(c._chlStellGet);
}

}  // namespace outpost_app
