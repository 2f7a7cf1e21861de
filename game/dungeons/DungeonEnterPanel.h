#pragma once
// The question "Enter the dungeon" with Yes and NO, asked by a dungeon
// entrance over the paused game. The buttons answer through
// EventMenu::_entrDungeOk and hide the panel; the entrance unpauses.
#include "engine/scene/component.h"

namespace outpost {

class DungeonEnterPanel : public engine::ComponentOf<DungeonEnterPanel> {
public:
    engine::SceneObject* _dange_Panel = nullptr;

    void Yes_Bt();
    void No_Bt();
    void OpenClosePanel(bool _open);

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("_dange_Panel", _dange_Panel); }
    std::string CheckFields() const override;
};

}  // namespace outpost
