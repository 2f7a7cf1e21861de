#pragma once
// An editing-time helper: stamps `index` into the third texture coordinate
// of channel 0 of its shape's shared mesh, keeping the first two, for a
// material that picks a picture by that index. The mesh is shared, so every
// object drawn with the same shape sees the change. It works only in an
// editing session (the content check of outpost-sim, a tool): on creation
// there and whenever a tool has changed its fields (OnValidate). While the
// game runs it does nothing.
#include "engine/scene/component.h"

namespace outpost {

// What TextureIndexStamp and TextureIndexStamp64 do: in an editing session, stamps `index` into
// the third texture coordinate of channel 0 of the shared mesh of the shape
// on `owner`'s object; nothing while the game runs or without a shape.
void StampUvIndex(const engine::Component& owner, int index);

// The fields and callbacks of both components; `T` is the component.
template <class T>
class TextureIndexStampBase : public engine::ComponentOf<T> {
public:
    int index = 0;

    // After the designer's fields changed.
    void OnValidate() { StampUvIndex(*this, index); }

    void OnCreate() override { OnValidate(); }
    void DeclareFields(engine::Fields& f) override { f("index", index); }
};

class TextureIndexStamp : public TextureIndexStampBase<TextureIndexStamp> {};

}  // namespace outpost
