/*
 * Keeps named colours in one program-wide map, made on first use. Reading goes through find, so
 * asking for an unset name gives white without adding an entry that HasGlobalColor would then
 * report.
 */
#include "engine/render/Shader.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, Color, std::less<>>& GlobalColors() {
    static std::map<std::string, Color, std::less<>> colors;
    return colors;
}

} // namespace

void Shader::SetGlobalColor(const std::string& name, Color value) { GlobalColors()[name] = value; }

Color Shader::GetGlobalColor(const std::string& name) {
    auto it = GlobalColors().find(name);
    return it == GlobalColors().end() ? Color::white() : it->second;
}

bool Shader::HasGlobalColor(const std::string& name) { return GlobalColors().count(name) != 0; }

} // namespace engine
