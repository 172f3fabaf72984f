// Build-time texture baker: decodes PNGs and writes them in the raw form the game loads without
// decoding (engine::PixelBuffer::DecodeRaw), with the transparent edges already bled, so start-up
// only copies the pixels.
//   texbake IN.png OUT.rgba [IN.png OUT.rgba ...]
#include "engine/io/File.h"
#include "engine/render/PixelBuffer.h"

#include <cstdio>

namespace {

bool Bake(const char* in, const char* out) {
    auto bytes = engine::File::ReadAll(in);
    auto pixels = bytes ? engine::PixelBuffer::Decode(*bytes, in) : std::nullopt;
    if (!pixels) {
        std::fprintf(stderr, "texbake: cannot decode %s\n", in);
        return false;
    }
    pixels->BleedIntoTransparent();
    if (!engine::File::WriteAtomic(out, pixels->EncodeRaw())) {
        std::fprintf(stderr, "texbake: cannot write %s\n", out);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: texbake IN.png OUT.rgba [IN.png OUT.rgba ...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2)
        if (!Bake(argv[i], argv[i + 1])) return 1;
    return 0;
}
