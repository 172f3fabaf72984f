// Registers the start scene's and the main menu's component types with the type registry, so the
// scene "Menu" and the template "UI/Menu/MainBoard" can name them. Call once before loading either
// (the program and the tests do): a static library drops files that nothing calls into, and their
// registrations with them.
#pragma once

namespace MenuScreens {

void RegisterTypes();

} // namespace MenuScreens
