/*
 * Registers the TestTakeBild component; both handlers discard the result of the tag comparison, so
 * a contact changes nothing here.
 */
#include "game/camp/TestTakeBild.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(TestTakeBild)

void TestTakeBild::OnTriggerEnter(engine::Collider& other) { (void)other.Object().CompareTag("Player"); }
void TestTakeBild::OnTriggerExit(engine::Collider& other) { (void)other.Object().CompareTag("Player"); }

}  // namespace outpost
