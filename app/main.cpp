// The desktop program: reads the command line, opens the start scene and runs the frame loop.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Paths.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    std::string error;
    if (!engine::Application::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\nusage: tripletiles [--frames N] [--data-dir DIR] [--headless] [--scene NAME]\n",
                     error.c_str());
        return 2;
    }
    if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
    engine::Application::Init(options);
    if (!engine::SceneManager::LoadScene(options.startScene)) {
        engine::Log::Error("Cannot open the start scene " + options.startScene);
        return 1;
    }
    int code = engine::Application::Run();
    engine::Application::Shutdown();
    return code;
}
