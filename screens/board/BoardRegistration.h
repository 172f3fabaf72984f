// Registers the play screen's component types (block views, the board, the level-end and pause
// dialogs) with the type registry and hands the rules the dialogs they open. Call once before the
// board's templates load (the program and the tests do).
#pragma once

void RegisterBoardScreens();
