#pragma once
// The question "Enter the dungeon" with Yes and NO, asked by a dungeon
// entrance over the paused game. The buttons answer through
// EventHub::enterDungeon and hide the panel; the entrance unpauses.
#include "engine/scene/component.h"

namespace outpost {

class DungeonEnterPanel : public engine::ComponentOf<DungeonEnterPanel> {
public:
    engine::SceneObject* dungeonPanel = nullptr;

    void Yes();
    void No();
    void OpenClosePanel(bool open);

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("dungeonPanel", dungeonPanel); }
    std::string CheckFields() const override;
};

}  // namespace outpost
