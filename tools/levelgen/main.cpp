// levelgen: makes, checks and plays the game's levels.
//   levelgen generate <out.json> [--seed N] [--levels N] [--tune-deals N]
//   levelgen check <Data.json>
//   levelgen play <Data.json> [--deals N] [--seed N] [--props] [--from L] [--to L]
#include "tools/levelgen/LevelCheck.h"
#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/LevelPlayer.h"

#include "foundation/db/JsonLiteDB.h"
#include "game/LevelModule.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns 2 for a bad command line, which keeps it apart from the 1 that a failed command returns.
int Usage() {
    std::cerr << "usage: levelgen generate <out.json> [--seed N] [--levels N] [--tune-deals N]\n"
                 "       levelgen check <Data.json>\n"
                 "       levelgen play <Data.json> [--deals N] [--seed N] [--props] [--from L] [--to L]\n";
    return 2;
}

// Binary mode keeps the bytes as they are on disk. When the file cannot be opened, text is left
// unchanged.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Reads the value after option i and moves i onto it only on success, so the caller's own ++i then
// reaches the next option. A missing value or trailing characters, as in "12x", give false.
bool NumberArg(const std::vector<std::string>& args, size_t& i, long long& out) {
    if (i + 1 >= args.size()) return false;
    char* end = nullptr;
    out = std::strtoll(args[i + 1].c_str(), &end, 10);
    if (end == nullptr || *end != '\0') return false;
    ++i;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Every command needs at least one argument after its name. That is the file path, except for
    // trial, which reads it as the level number.
    if (args.size() < 2) return Usage();
    const std::string command = args[0];
    const std::string path = args[1];

    if (command == "check") {
        std::string text;
        if (!ReadText(path, text)) {
            std::cerr << "levelgen: cannot read " << path << "\n";
            return 1;
        }
        // All broken rules are printed before the command fails, so one run shows the whole list.
        const auto errors = levelgen::CheckLevels(text);
        for (const auto& e : errors) std::cerr << path << ": " << e << "\n";
        if (!errors.empty()) {
            std::cerr << "levelgen: " << errors.size() << " broken level rule(s)\n";
            return 1;
        }
        std::cout << "levelgen: " << path << " keeps every level rule\n";
        return 0;
    }

    if (command == "generate") {
        levelgen::GenOptions options;
        for (size_t i = 2; i < args.size(); ++i) {
            long long v = 0;
            // NumberArg runs only when the name matches. If it fails, the chain falls through to
            // the usage text, just as an unknown option does.
            if (args[i] == "--seed" && NumberArg(args, i, v))
                options.seed = static_cast<uint64_t>(v);
            else if (args[i] == "--levels" && NumberArg(args, i, v))
                options.levels = static_cast<int>(v);
            else if (args[i] == "--tune-deals" && NumberArg(args, i, v))
                options.tuneDeals = static_cast<int>(v);
            else
                return Usage();
        }
        // Progress goes to the error stream, as do the other messages of this command.
        options.log = [](const std::string& line) { std::cerr << line << "\n"; };
        const auto levels = levelgen::GenerateLevels(options);
        const std::string text = levelgen::ToDataText(levels);
        // The finished text goes through the same checker as the check command, before the output
        // is opened, so a failed run leaves an existing file untouched. The number passed along is
        // 100 for the default 120 levels and 30 for a run of 30.
        const auto errors = levelgen::CheckLevels(text, {std::min(100, options.levels)});
        for (const auto& e : errors) std::cerr << "levelgen: generated data breaks a rule: " << e << "\n";
        if (!errors.empty()) return 1;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::cerr << "levelgen: cannot write " << path << "\n";
            return 1;
        }
        return 0;
    }

    if (command == "trial") {
        // levelgen trial <level> <floors> <faces> <total> <ratio%> [shapes]
        if (args.size() < 6) return Usage();
        const int shapes = args.size() > 6 ? std::atoi(args[6].c_str()) : 3;
        // Each shape gets its own seed, 77, 78 and 79 by default, so one setting is tried on
        // several layouts. The ratio is given in percent, so 85 becomes a slack of 0.85.
        for (int s = 0; s < shapes; ++s) {
            auto level =
                levelgen::TrialLevel(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
                                     std::atoi(args[4].c_str()), std::atoi(args[5].c_str()) / 100.0, 77 + s);
            // Each shape is played over the same 100 deals from seed base 5, so differences in
            // wins come from the layout.
            std::cout << level.floors.size() << " floors " << level.faces << " faces " << level.Total()
                      << " blocks: won " << levelgen::WinsOf(level, 100, 5) << "/100\n";
        }
        return 0;
    }

    if (command == "play") {
        // The upper bound starts far above any real level number, so without --to the range is
        // open.
        long long deals = 100, seed = 1, from = 1, to = 1 << 30;
        levelgen::PlayOptions options;
        for (size_t i = 2; i < args.size(); ++i) {
            // A matched option whose value does not parse falls past the other tests to the usage
            // text.
            if (args[i] == "--deals" && NumberArg(args, i, deals)) continue;
            if (args[i] == "--seed" && NumberArg(args, i, seed)) continue;
            if (args[i] == "--from" && NumberArg(args, i, from)) continue;
            if (args[i] == "--to" && NumberArg(args, i, to)) continue;
            if (args[i] == "--props") {
                options.useProps = true;
                continue;
            }
            return Usage();
        }
        std::string text;
        if (!ReadText(path, text)) {
            std::cerr << "levelgen: cannot read " << path << "\n";
            return 1;
        }
        // The text is declared before the database that is given a view of it, so it outlives the
        // database.
        VornPlugin::Data::JsonLiteDB::JsonLiteDB db;
        db.Load(std::string_view(text));
        LevelModule rules;
        rules.LoadTables(db);
        std::cout << "| Level | Floors | Faces | Blocks | Won |\n|---:|---:|---:|---:|---:|\n";
        for (LevelData* level : rules.GetLevelDatas()) {
            // Both ends of the range are included, so --from 5 --to 5 plays just level 5.
            if (level->Level < from || level->Level > to) continue;
            // Every level is played with the same run of seeds and the same rules object, which
            // PlayDeal resets after each deal.
            const int wins =
                levelgen::CountWins(rules, level->Level, static_cast<int>(deals), static_cast<uint64_t>(seed), options);
            std::cout << "| " << level->Level << " | " << level->MaxFloor << " | " << level->BlockTypeNum << " | "
                      << level->TotalNum << " | " << wins << "/" << deals << " |\n";
        }
        return 0;
    }
    return Usage();
}
