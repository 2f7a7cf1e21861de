#pragma once
// The same helper as SetUvs, kept under its own name for content that uses
// it (the two are identical).
//
// An editing-time helper: stamps `_index` into the third texture coordinate
// of channel 0 of its shape's shared mesh, keeping the first two, for a
// material that picks a picture by that index. The mesh is shared, so every
// object drawn with the same shape sees the change. It works only in an
// editing session (the content check of outpost-sim, a tool): on creation
// there and whenever a tool has changed its fields (OnValidate). While the
// game runs it does nothing.
#include "engine/scene/component.h"

namespace outpost {

class SetUvs64 : public engine::ComponentOf<SetUvs64> {
public:
    int _index = 0;

    // After the designer's fields changed.
    void OnValidate();

    void OnCreate() override { OnValidate(); }
    void DeclareFields(engine::Fields& f) override { f("_index", _index); }
};

}  // namespace outpost
