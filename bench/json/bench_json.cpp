// Reading and writing JSON with our layer against RapidJSON, simdjson (reading only) and nlohmann/json
// in one run, on two document shapes generated here at three sizes:
//  - level: the shape of Data.json (tables of rows of small integers and texts holding escaped
//    quotes), the documents the game reads at start-up and per level;
//  - strings: records of long texts with non-ASCII characters and escapes (written back as ASCII
//    with \u escapes, as our writer does, by every library).
// After the timings it prints ns/byte per library, our time and memory as ratios to each peer,
// and each library's memory for one document, parsed in a child process: its resident growth while
// the document is held, and its peak resident growth.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/json/Json.h"

namespace {

namespace J = VornPlugin::Data::Json;

// ---- Documents ------------------------------------------------------------------------------

void AppendLevelTables(std::string& out, std::size_t target) {
    // Every size test here looks at the whole of `out`, so the caller passes an empty string. The
    // Floor table fills about four fifths of `target` and the Level table the rest.
    out += "{\n\"Floor\":{\"Columes\":[\"ID\",\"Floor\",\"BlockNum\",\"posBlock\"],\"Values\":[\n";
    const std::size_t floorEnd = target * 4 / 5;
    // The size is tested before a row is added, so the last row may run past the mark. `id == 1`
    // lets one row through however small the target, which keeps the table from being empty.
    for (int id = 1; id == 1 || out.size() < floorEnd; ++id) {
        if (id > 1) out += ",\n";
        // Between 1 and 23 blocks, so row lengths vary from one id to the next but are the same in
        // every run; id 1 gives 1 + 7 % 23 = 8.
        const int blocks = 1 + (id * 7) % 23;
        // The last column is a list kept inside a JSON string, with its quotes escaped. Id 1
        // begins [1,2,8,"[\"3,5\",\"4,6\", and goes on for eight pairs, so a reader has many
        // escapes to undo in a short text.
        out += "[" + std::to_string(id) + "," + std::to_string(1 + id % 3) + "," + std::to_string(blocks) + ",\"[";
        for (int b = 0; b < blocks; ++b) {
            if (b) out += ',';
            out += "\\\"" + std::to_string(2 + (id + b) % 6) + "," + std::to_string(2 + (id * 3 + b) % 7) + "\\\"";
        }
        out += "]\"]";
    }
    out += "]},\n\"Level\":{\"Columes\":[\"ID\",\"Level\",\"TotalNum\",\"Blocks\",\"BlockTypeNum\"],\"Values\":[\n";
    // The 4 stands for the closing "]}\n}" still to be written. The first row comes out as
    // [1,1,19,"1,2",4].
    for (int id = 1; id == 1 || out.size() + 4 < target; ++id) {
        if (id > 1) out += ",\n";
        out += "[" + std::to_string(id) + "," + std::to_string(id) + "," + std::to_string(18 + id % 300) + ",\"" +
               std::to_string(id * 2 - 1) + "," + std::to_string(id * 2) + "\"," + std::to_string(3 + id % 9) + "]";
    }
    out += "]}\n}";
}

void AppendStringRecords(std::string& out, std::size_t target) {
    static const char* words[] = {"Forest",
                                  "River",
                                  "Mountain",
                                  "Harbour",
                                  "Jardin d\xC3\xA9t\xC3\xA9",
                                  "\xE6\xA3\xAE\xE6\x9E\x97",
                                  "\xE5\xB1\xB1\xE8\xB0\xB7",
                                  "Stra\xC3\x9F"
                                  "e",
                                  "\xF0\x9F\x8C\xB2 tree"};
    constexpr int WORDS = sizeof(words) / sizeof(words[0]);
    out += "{\"version\":3,\"records\":[";
    // As in the level tables, at least one record is written and the last one may pass the target.
    for (int i = 0; i == 0 || out.size() + 3 < target; ++i) {
        if (i) out += ',';
        out += "{\"id\":" + std::to_string(i) + ",\"title\":\"" + words[i % WORDS] + " " + std::to_string(i) +
               "\",\"text\":\"";
        for (int w = 0; w < 12; ++w) {
            if (w) out += ' ';
            // A step of 5 over nine words visits all of them before any repeats: record 0 takes 0,
            // 5, 1, 6, 2, 7, 3, 8, 4 and then 0, 5, 1. Each text therefore mixes plain and
            // non-ASCII words. Adding a word changes the cycle, and a count divisible by 5 would
            // leave some words out.
            out += words[(i + w * 5) % WORDS];
        }
        out += " \\\"quoted\\\"\\nsecond line\",\"tags\":[\"";
        // The first tag comes from the first four words, which are plain ASCII; the second may be
        // any of the nine.
        out += words[i % 4];
        out += "\",\"";
        out += words[(i + 3) % WORDS];
        out += "\"],\"done\":";
        out += i % 2 ? "true" : "false";
        out += '}';
    }
    out += "]}";
}

// One text held twice: `text` is what our reader, RapidJSON and nlohmann parse, while `padded` is
// a copy with the spare bytes after its end that simdjson needs. The padded string can be moved
// but not copied, and so can the whole struct.
struct Document {
    std::string kind;
    std::string size;
    std::string text;
    simdjson::padded_string padded;
};

// Built on the first call and then left unchanged. Registered benchmarks keep references to the
// elements, and the memory figures are matched to them by index, so the vector must not grow or be
// reordered later.
std::vector<Document>& Documents() {
    static std::vector<Document> docs = [] {
        std::vector<Document> out;
        const std::pair<const char*, std::size_t> sizes[] = {{"1KB", 1024}, {"1MB", 1 << 20}, {"20MB", 20 << 20}};
        for (const char* kind : {"level", "strings"}) {
            for (const auto& [name, bytes] : sizes) {
                Document d;
                d.kind = kind;
                d.size = name;
                // The extra 256 bytes leave room for the last row or record to pass the target
                // without the string having to move.
                d.text.reserve(bytes + 256);
                if (std::strcmp(kind, "level") == 0)
                    AppendLevelTables(d.text, bytes);
                else
                    AppendStringRecords(d.text, bytes);
                d.padded = simdjson::padded_string(d.text);
                out.push_back(std::move(d));
            }
        }
        return out;
    }();
    return docs;
}

bool IsStrings(const Document& d) { return d.kind == "strings"; }

// ---- Libraries ------------------------------------------------------------------------------

constexpr unsigned RAPID_FLAGS = rapidjson::kParseFullPrecisionFlag;

// The document goes out of scope inside the loop, so its release is timed along with the parse, as
// in ReadRapid and ReadNlohmann. Nothing here asks for values, so nodes that are made on first
// request are not part of this time.
void ReadOurs(benchmark::State& state, const Document& d) {
    for (auto _ : state) {
        J::JTokenPtr doc = J::JToken::Parse(d.text);
        benchmark::DoNotOptimize(doc.get());
    }
}

void ReadRapid(benchmark::State& state, const Document& d) {
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<RAPID_FLAGS>(d.text.data(), d.text.size());
        if (doc.HasParseError()) state.SkipWithError("parse error");
        benchmark::DoNotOptimize(&doc);
    }
}

// The parser is kept across documents, as simdjson is meant to be used.
void ReadSimd(benchmark::State& state, const Document& d) {
    // The parser owns the buffers that `root` points into and reuses them on the next pass. After
    // the first pass this case therefore pays for little allocation, unlike the other readers,
    // which build a new tree each time.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(d.padded).get(root)) state.SkipWithError("parse error");
        benchmark::DoNotOptimize(&root);
    }
}

void ReadNlohmann(benchmark::State& state, const Document& d) {
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(d.text);
        benchmark::DoNotOptimize(&doc);
    }
}

void WriteOurs(benchmark::State& state, const Document& d) {
    // Parsed once, before the loop, so that the timed part is the writing alone; the other writers
    // do the same.
    J::JTokenPtr doc = J::JToken::Parse(d.text);
    for (auto _ : state) {
        std::string out = doc->ToString();
        benchmark::DoNotOptimize(out.data());
    }
}

template <class Encoding>
void WriteRapidAs(benchmark::State& state, const rapidjson::Document& doc) {
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, Encoding> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

void WriteRapid(benchmark::State& state, const Document& d) {
    rapidjson::Document doc;
    doc.Parse<RAPID_FLAGS>(d.text.data(), d.text.size());
    if (IsStrings(d))
        WriteRapidAs<rapidjson::ASCII<>>(state, doc);
    else
        WriteRapidAs<rapidjson::UTF8<>>(state, doc);
}

void WriteNlohmann(benchmark::State& state, const Document& d) {
    nlohmann::json doc = nlohmann::json::parse(d.text);
    const bool ascii = IsStrings(d);
    for (auto _ : state) {
        std::string out = doc.dump(-1, ' ', ascii);
        benchmark::DoNotOptimize(out.data());
    }
}

// ---- Memory of one held document ------------------------------------------------------------

struct Memory {
    // All three are in bytes. The child in MeasureIn sends this struct through a pipe as raw
    // memory, so it must stay free of pointers and of members that own memory.
    long long held = 0;         // resident growth while the document is held
    long long peakResident = 0; // growth of the peak resident set while parsing and holding it
    long long walked = 0;       // resident growth once every value was read, as a loader does
};

// `field` includes its colon, as in "VmRSS:". The number is read from just past the separator that
// follows it, and atoll skips further blanks. The result is in kB, hence the factor 1024 in the
// callers; a field that is not found gives 0.
long long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atoll(line.c_str() + n + 1);
    return 0;
}

// Parses in a child process so that each library starts from the same heap and its peak is its own;
// `walk` then reads every value of the held document.
Memory MeasureIn(const std::function<std::function<void()>()>& parse, const std::function<void()>& walk) {
    int fds[2];
    // Without a pipe there is no way to get the figures back, so the row shows zeros and the
    // benchmark goes on.
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Hands free heap pages inherited from the parent back to the system. Otherwise the parse
        // could fill pages that are already resident, and its growth would look too small. It must
        // come before the baseline is read.
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; } // resets the peak resident set
        const long long rssBefore = StatusKb("VmRSS:");
        // `parse` returns the function that frees the document, so the document stays alive until
        // `release` is called, after the last reading.
        std::function<void()> release = parse();
        Memory m;
        // Held and peak are both read before `walk`, so nodes made during the walk show up in
        // `walked` alone.
        m.held = (StatusKb("VmRSS:") - rssBefore) * 1024;
        m.peakResident = (StatusKb("VmHWM:") - rssBefore) * 1024;
        walk();
        m.walked = (StatusKb("VmRSS:") - rssBefore) * 1024;
        release();
        // The child leaves through _exit, which skips exit handlers and does not flush stdio
        // buffers copied from the parent; text waiting there would otherwise be printed twice.
        if (write(fds[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(1);
        _exit(0);
    }
    // The parent has to close its own writing end before reading. With it open, a child that died
    // without writing would leave the read waiting for ever; with it closed, the read ends short
    // and the figures become zeros.
    close(fds[1]);
    Memory m;
    if (read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return m;
}

// Takes ownership of a heap object and returns the function that deletes it, so MeasureIn can hold
// any library's document without knowing its type.
template <class T>
std::function<void()> Hold(T* held) {
    benchmark::DoNotOptimize(held);
    return [held] { delete held; };
}

// Every node of ours asked for once; the sum keeps the reads from being left out.
void WalkOurs(const J::JTokenPtr& node, std::size_t& seen) {
    ++seen;
    if (const auto* c = dynamic_cast<const J::JCollection*>(node.get()))
        c->ForEach([&](const J::JTokenPtr& child) { WalkOurs(child, seen); });
}

// Counts a value and everything below it; member names are not visited, only their values.
void WalkRapid(const rapidjson::Value& v, std::size_t& seen) {
    ++seen;
    if (v.IsArray())
        for (const auto& e : v.GetArray()) WalkRapid(e, seen);
    if (v.IsObject())
        for (const auto& m : v.GetObject()) WalkRapid(m.value, seen);
}

std::map<std::string, Memory> MeasureMemory(const Document& d) {
    std::map<std::string, Memory> out;
    // The lambdas below run in the forked child, so the changes they make to `seen`, `ours` and
    // `rapid` stay there. In the parent the pointers remain null and must not be followed after
    // MeasureIn returns.
    std::size_t seen = 0;
    const auto none = [] {};
    J::JTokenPtr* ours = nullptr;
    out["ours"] = MeasureIn([&] { return Hold(ours = new J::JTokenPtr(J::JToken::Parse(d.text))); },
                            [&] { WalkOurs(*ours, seen); });
    rapidjson::Document* rapid = nullptr;
    out["rapidjson"] = MeasureIn(
        [&] {
            rapid = new rapidjson::Document;
            rapid->Parse<RAPID_FLAGS>(d.text.data(), d.text.size());
            return Hold(rapid);
        },
        [&] { WalkRapid(*rapid, seen); });
    benchmark::DoNotOptimize(seen);
    out["simdjson"] = MeasureIn(
        [&] {
            // The parser is what gets held, since the parsed document lives in its buffers and
            // `root` is just a view into them.
            auto* parser = new simdjson::dom::parser;
            simdjson::dom::element root;
            if (parser->parse(d.padded).get(root)) std::fprintf(stderr, "simdjson: parse error\n");
            return Hold(parser);
        },
        none);
    out["nlohmann"] = MeasureIn([&] { return Hold(new nlohmann::json(nlohmann::json::parse(d.text))); }, none);
    return out;
}

// A running total for the whole process, so callers take the difference of two readings.
long MinorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// ---- Report ---------------------------------------------------------------------------------

// Collects ns/byte of every run by its name ("Read/level/1MB/ours").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Lowest time seen for each name. A run of 0.5 s over 100 passes of a 1,000,000-byte text is 5
    // ms a pass, or 5 ns per byte.
    std::map<std::string, double> nsPerByte;
    // Text size for each registered name, filled in by main before the run; ReportRuns passes over
    // names that are not in it.
    std::map<std::string, std::size_t> bytes;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            auto it = bytes.find(name);
            // Mean, median and similar summary rows arrive here too and are left out, as they are
            // not runs of their own. The check for zero iterations guards the division below.
            if (it == bytes.end() || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
            // With repetitions, the fastest one: the others lost time to the rest of the machine.
            const double ns =
                run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations) / static_cast<double>(it->second);
            // emplace leaves an existing entry alone, so a repeated run replaces the stored figure
            // only when it is faster.
            auto [slot, fresh] = nsPerByte.emplace(name, ns);
            if (!fresh && ns < slot->second) slot->second = ns;
        }
    }
};

// `memory` must hold one entry per document, in the order of Documents(), because the two are
// matched by index.
void PrintReport(const RatioReporter& reporter, std::vector<std::map<std::string, Memory>>& memory) {
    const auto ns = [&](const std::string& name) {
        // 0 means that the name was not measured. This is the case for simdjson under Write, which
        // has no such benchmark, and for whatever the command line filtered out.
        auto it = reporter.nsPerByte.find(name);
        return it == reporter.nsPerByte.end() ? 0.0 : it->second;
    };
    // Below 1 means that ours takes less time or memory. A peer without a figure gives 0.00
    // instead of a division by zero.
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\n%-6s %-8s %-5s | %8s %8s %8s %8s | %7s %7s %7s\n", "op", "kind", "size", "ours", "rapid", "simd",
                "nlohm", "/rapid", "/simd", "/nlohm");
    std::printf("%-21s | %35s | %s\n", "", "ns/byte", "ours as a ratio of");
    for (const char* op : {"Read", "Write"}) {
        for (const Document& d : Documents()) {
            const std::string base = std::string(op) + "/" + d.kind + "/" + d.size + "/";
            const double o = ns(base + "ours"), r = ns(base + "rapidjson"), s = ns(base + "simdjson"),
                         n = ns(base + "nlohmann");
            std::printf("%-6s %-8s %-5s | %8.2f %8.2f %8.2f %8.2f | %7.2f %7.2f %7.2f\n", op, d.kind.c_str(),
                        d.size.c_str(), o, r, s, n, ratio(o, r), ratio(o, s), ratio(o, n));
        }
    }
    std::printf("\n%-8s %-5s %10s | %-33s | %-33s\n", "kind", "size", "text", "held document, resident bytes",
                "peak resident growth, bytes");
    std::printf("%-25s | %10s %10s %5s %5s | %10s %10s %5s %5s\n", "", "ours", "rapid", "/rapid", "/nlohm", "ours",
                "rapid", "/rapid", "/nlohm");
    for (std::size_t i = 0; i < Documents().size(); ++i) {
        const Document& d = Documents()[i];
        // The test looks at our Read run, so a filter that selects only Write benchmarks leaves
        // the memory tables without rows.
        if (ns("Read/" + d.kind + "/" + d.size + "/ours") == 0) continue; // filtered out of this run
        std::map<std::string, Memory> m = memory[i];
        const auto& o = m["ours"];
        const auto& r = m["rapidjson"];
        const auto& n = m["nlohmann"];
        std::printf(
            "%-8s %-5s %10zu | %10lld %10lld %5.2f %5.2f | %10lld %10lld %5.2f %5.2f   (simdjson %lld / %lld)\n",
            d.kind.c_str(), d.size.c_str(), d.text.size(), o.held, r.held, ratio(o.held, r.held), ratio(o.held, n.held),
            o.peakResident, r.peakResident, ratio(o.peakResident, r.peakResident),
            ratio(o.peakResident, n.peakResident), m["simdjson"].held, m["simdjson"].peakResident);
    }
    // Ours makes the nodes of rows of plain values when they are first asked for.
    std::printf("\n%-8s %-5s | %-33s\n", "kind", "size", "held after every value was read, bytes");
    std::printf("%-14s | %10s %10s %5s\n", "", "ours", "rapid", "/rapid");
    for (std::size_t i = 0; i < Documents().size(); ++i) {
        const Document& d = Documents()[i];
        if (ns("Read/" + d.kind + "/" + d.size + "/ours") == 0) continue;
        const Memory& o = memory[i]["ours"];
        const Memory& r = memory[i]["rapidjson"];
        std::printf("%-8s %-5s | %10lld %10lld %5.2f\n", d.kind.c_str(), d.size.c_str(), o.walked, r.walked,
                    ratio(o.walked, r.walked));
    }
}

} // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    using Fn = void (*)(benchmark::State&, const Document&);
    const std::pair<const char*, Fn> reads[] = {
        {"ours", ReadOurs}, {"rapidjson", ReadRapid}, {"simdjson", ReadSimd}, {"nlohmann", ReadNlohmann}};
    const std::pair<const char*, Fn> writes[] = {
        {"ours", WriteOurs}, {"rapidjson", WriteRapid}, {"nlohmann", WriteNlohmann}};
    for (const Document& d : Documents()) {
        const auto add = [&](const char* op, const char* lib, Fn fn) {
            // PrintReport puts the same name together to look results up, so a change to its form
            // has to be made in both places.
            const std::string name = std::string(op) + "/" + d.kind + "/" + d.size + "/" + lib;
            reporter.bytes[name] = d.text.size();
            // `fn` is copied because it is a parameter of `add` and is gone by the time the
            // benchmark runs; `d` may be a reference because the documents live in a static
            // vector.
            benchmark::RegisterBenchmark(name.c_str(), [fn, &d](benchmark::State& state) {
                // The count is taken around the whole function, so for the writers it includes the
                // faults of the one parse before the loop, spread over the iterations.
                const long faults = MinorFaults();
                fn(state, d);
                // Page faults per document: the fresh memory each one touches.
                state.counters["faults"] =
                    benchmark::Counter(static_cast<double>(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
                state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
            })->Unit(benchmark::kMicrosecond);
        };
        for (const auto& [lib, fn] : reads) add("Read", lib, fn);
        for (const auto& [lib, fn] : writes) add("Write", lib, fn);
    }
    // Removes the options it knows from argv, so whatever is left is a mistake and ends the
    // program before the slow measurements start.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Memory first, before any library has warmed its heap or kept memory for reuse.
    std::vector<std::map<std::string, Memory>> memory;
    // Runs for every document, even those a filter leaves out, which keeps the indexes in step
    // with Documents().
    for (const Document& d : Documents()) memory.push_back(MeasureMemory(d));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintReport(reporter, memory);
    benchmark::Shutdown();
    return 0;
}
