// The level checker: every rule the level loader relies on, applied to a whole "Data" document.
// A document that breaks any rule must not ship.
#pragma once

#include <string>
#include <vector>

namespace levelgen {

struct CheckOptions {
    // The game ships at least this many levels.
    int minLevels = 100;
};

// One line per broken rule; empty when the document is sound.
std::vector<std::string> CheckLevels(const std::string& documentText, const CheckOptions& options = {});

} // namespace levelgen
