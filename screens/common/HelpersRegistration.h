// Registers the shared screen helpers and the audio components with the type registry, so the
// start scene and screen templates can name them. Call before loading templates (the program and
// the tests do); it also registers the screen framework's own types.
#pragma once

void RegisterScreenHelperTypes();
