/*
 * Registers the TestSite component; both handlers discard the result of the tag comparison, so a
 * contact changes nothing here.
 */
#include "game/camp/TestSite.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(TestSite)

void TestSite::OnTriggerEnter(engine::Collider& other) { (void)other.Object().CompareTag("Player"); }
void TestSite::OnTriggerExit(engine::Collider& other) { (void)other.Object().CompareTag("Player"); }

}  // namespace outpost
