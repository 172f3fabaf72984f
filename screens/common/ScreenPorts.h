// What the screens give the rules through the game's ports: toasts, the level-end and QR dialogs,
// and the effect sounds. Installed once by the start scene, unless something (a test) installed its
// own first.
#pragma once

namespace ports {
class Dialogs;
}

namespace ScreenPorts {

void Install();
// The screens' own dialogs (for a test that watches them and passes every call on).
ports::Dialogs& Dialogs();

} // namespace ScreenPorts
