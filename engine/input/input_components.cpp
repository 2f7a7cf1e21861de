/*
 * Makes both joystick types available to content by name, in whichever registry is passed.
 */
#include "engine/input/input_components.h"

#include "engine/input/joystick.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<FixedJoystick>("FixedJoystick");
    registry.Register<FloatingJoystick>("FloatingJoystick");
}

}  // namespace engine
