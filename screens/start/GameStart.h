// GameStart: how the program opens the game. The build assets the game loads at start are checked
// first, so that a broken build stops with one clear line and a failed exit, never a blank window.
// The static tables, the largest of them, are checked by the client as it loads them (the same
// line and exit status), so they are read only once.
#pragma once

#include <string>
#include <vector>

class GameStart {
public:
    // Resource paths of the build assets checked before the start, in order: the start scene and
    // the cipher keys.
    static std::vector<std::string> BuildAssets(const std::string& startScene);

    // The first build asset that is missing or cannot be used as what it is; empty when all can.
    // Logs nothing.
    static std::string FirstUnusableAsset(const std::string& startScene);

    // True when every build asset can be used; otherwise logs exactly one line, "Build asset missing
    // or unreadable: <name>", and the program exits with status 1.
    static bool CheckBuildAssets(const std::string& startScene);
};
