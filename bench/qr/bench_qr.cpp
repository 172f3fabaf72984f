// Encoding texts as QR symbols at level L with our encoder (a fresh QRCodeGenerator and CreateQrCode
// per text, as the game does), libqrencode (QRcode_encodeString) and qrcodegen (QrCode::encodeText),
// on four payloads: a 20-character code, a 52-byte link, a 300-byte and a 2,000-byte text. Before
// timing, every library's symbol for every payload is read back with zbar and must give the payload.
// After the timings it prints our time as a ratio to each peer's (below 1: ours is faster).
#include <benchmark/benchmark.h>

#include <qrcodegen.hpp>
#include <qrencode.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "qr/QRCodeGenerator.h"
#include "qr/ZbarDecode.h"

namespace {

using VornPlugin::QR::ECCLevel;
using VornPlugin::QR::QRCode;
using VornPlugin::QR::QRCodeGenerator;

std::string Prose(std::size_t bytes) {
    static const char* const words[] = {"tiles", "match",  "three", "of",      "a",      "kind",
                                        "and",   "clear",  "the",   "board",   "before", "the",
                                        "stack", "fills,", "then",  "collect", "stars."};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        if (!text.empty()) text += ' ';
        text += words[i % (sizeof(words) / sizeof(words[0]))];
    }
    text.resize(bytes);
    return text;
}

struct Payload {
    const char* name;
    std::string text;
};

const std::vector<Payload>& Payloads() {
    static const std::vector<Payload> payloads = {
        {"code20", "PW7XK2M9QD44TBWZ8PHJ"},
        {"url52", "https://play.example.com/store/apps/details?id=tt42x"},
        {"text300", Prose(300)},
        {"text2000", Prose(2000)},
    };
    return payloads;
}

QRCode Ours(const std::string& text) { return QRCodeGenerator().CreateQrCode(text, ECCLevel::L, false); }

QRcode* Qrencode(const std::string& text) { return QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1); }

qrcodegen::QrCode Qrcodegen(const std::string& text) {
    return qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
}

// Every library's symbol for every payload reads back as the payload; false and a message otherwise.
bool CheckAll() {
    bool ok = true;
    auto check = [&ok](const char* library, const Payload& p, const std::optional<std::string>& read) {
        if (read == p.text) return;
        std::fprintf(stderr, "%s: the %s symbol does not read back\n", library, p.name);
        ok = false;
    };
    for (const Payload& p : Payloads()) {
        const QRCode ours = Ours(p.text);
        const auto& m = ours.ModuleMatrix;
        check("ours", p, qrtest::DecodeModules(static_cast<int>(m.size()), [&m](int x, int y) { return m[y][x]; }));

        QRcode* peer = Qrencode(p.text);
        if (peer == nullptr) {
            check("libqrencode", p, std::nullopt);
        } else {
            check("libqrencode", p, qrtest::DecodeModules(peer->width, [peer](int x, int y) {
                      return (peer->data[y * peer->width + x] & 1) != 0;
                  }));
            QRcode_free(peer);
        }

        const qrcodegen::QrCode other = Qrcodegen(p.text);
        check("qrcodegen", p,
              qrtest::DecodeModules(other.getSize(), [&other](int x, int y) { return other.getModule(x, y); }));
    }
    return ok;
}

void BM_Ours(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        QRCode code = Ours(*text);
        benchmark::DoNotOptimize(code.ModuleMatrix.data());
    }
}

void BM_Qrencode(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        QRcode* code = Qrencode(*text);
        benchmark::DoNotOptimize(code);
        QRcode_free(code);
    }
}

void BM_Qrcodegen(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        qrcodegen::QrCode code = Qrcodegen(*text);
        benchmark::DoNotOptimize(code.getSize());
    }
}

// Keeps each benchmark's time per iteration for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                nanoseconds[run.benchmark_name()] =
                    run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!CheckAll()) return EXIT_FAILURE;
    for (const Payload& p : Payloads()) {
        benchmark::RegisterBenchmark((std::string("ours/") + p.name).c_str(), BM_Ours, &p.text);
        benchmark::RegisterBenchmark((std::string("libqrencode/") + p.name).c_str(), BM_Qrencode, &p.text);
        benchmark::RegisterBenchmark((std::string("qrcodegen/") + p.name).c_str(), BM_Qrcodegen, &p.text);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nours / peer (time per symbol, below 1: ours is faster)\n%-10s %12s %12s\n", "payload", "libqrencode",
                "qrcodegen");
    for (const Payload& p : Payloads()) {
        const double ours = reporter.nanoseconds[std::string("ours/") + p.name];
        const double a = reporter.nanoseconds[std::string("libqrencode/") + p.name];
        const double b = reporter.nanoseconds[std::string("qrcodegen/") + p.name];
        std::printf("%-10s %12.3f %12.3f\n", p.name, a > 0 ? ours / a : 0.0, b > 0 ? ours / b : 0.0);
    }
    return EXIT_SUCCESS;
}
