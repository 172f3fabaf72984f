// Times reading and writing a ~2 MB table of rows (numbers and strings, the shape of the game's
// static tables and save records) with our JSON layer, RapidJSON and nlohmann/json in one run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "foundation/json/Json.h"

namespace {

namespace J = VornPlugin::Data::Json;

// Built with our writer; every library reads the same text.
const std::string& TableText() {
    static const std::string text = [] {
        auto rows = std::make_shared<J::JArray>();
        const char* names[] = {"Forest", "River", "Mountain", "Desert", "Harbour", "Temple", "Garden", "Castle"};
        for (int i = 0; static_cast<std::size_t>(i) < 19000; ++i) {
            auto row = std::make_shared<J::JObject>();
            row->Add("id", i);
            row->Add("name", std::string(names[i % 8]) + " " + std::to_string(i));
            row->Add("level", (i * 7) % 500);
            row->Add("score", static_cast<float>(i % 1000) * 1.25f);
            row->Add("ratio", static_cast<float>(i % 97) / 97.0f);
            row->Add("reward", static_cast<int64_t>(i) * 100000LL);
            row->Add("tag", i % 3 == 0 ? "daily" : "normal");
            row->Add("done", i % 2 == 0);
            rows->Add(row);
        }
        auto doc = std::make_shared<J::JObject>();
        doc->Add("version", 3);
        doc->Add("rows", rows);
        return doc->ToString();
    }();
    return text;
}

void ReadOurs(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        J::JTokenPtr doc = J::JToken::Parse(text);
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ReadRapidJson(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        if (doc.HasParseError()) state.SkipWithError("parse error");
        benchmark::DoNotOptimize(&doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ReadNlohmann(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(&doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WriteOurs(benchmark::State& state) {
    const std::string& text = TableText();
    J::JTokenPtr doc = J::JToken::Parse(text);
    for (auto _ : state) {
        std::string out = doc->ToString();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WriteRapidJson(benchmark::State& state) {
    const std::string& text = TableText();
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WriteNlohmann(benchmark::State& state) {
    const std::string& text = TableText();
    nlohmann::json doc = nlohmann::json::parse(text);
    for (auto _ : state) {
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(ReadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRapidJson)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRapidJson)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteNlohmann)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
