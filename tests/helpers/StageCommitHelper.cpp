// A small program for the services tests: stages a new patch set in the download folder it is given
// and commits it, so that a test can kill it at any instant. Writes "R" to its output when it
// starts its work, "C" when every file is staged and the commit begins, and "D" when the set is in
// place.
#include "services/update/PatchStage.h"

#include "foundation/security/MD5Util.h"

#include <unistd.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    VornPlugin::Update::PatchStage stage(argv[1]);
    if (::write(1, "R", 1) != 1) return 3;
    std::vector<std::string> moves;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "f" + std::to_string(i);
        const std::string bytes = "new-" + name + std::string(16 * 1024, 'n');
        std::string error;
        if (!stage.Put(name, bytes, VornPlugin::Security::MD5Util::GetMD5(bytes), error)) return 1;
        moves.push_back(name);
    }
    if (!stage.PutChecked(".patchIndex", "new-index")) return 1;
    moves.push_back(".patchIndex");
    if (::write(1, "C", 1) != 1) return 3;
    if (!stage.Commit(moves, {"gone"})) return 1;
    if (::write(1, "D", 1) != 1) return 3;
    return 0;
}
