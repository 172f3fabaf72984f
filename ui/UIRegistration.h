// Registers every component type of the screen framework with the type registry, so templates
// can name them. Call once before loading templates (the program and the tests do): a static
// library drops files that nothing calls into, and their registrations with them.
#pragma once

namespace VornUI {

void RegisterTypes();
// The drawing and material effects (RegisterTypes calls it); also looks up the grey material.
void RegisterEffectTypes();

} // namespace VornUI
