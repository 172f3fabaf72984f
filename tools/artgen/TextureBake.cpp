// Build-time texture baker: decodes a PNG and writes it in the raw form the game loads without
// decoding (engine::PixelBuffer::DecodeRaw), with the transparent edges already bled, so start-up
// only copies the pixels.
//   texbake IN.png OUT.rgba
#include "engine/io/File.h"
#include "engine/render/PixelBuffer.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: texbake IN.png OUT.rgba\n");
        return 2;
    }
    auto bytes = engine::File::ReadAll(argv[1]);
    auto pixels = bytes ? engine::PixelBuffer::Decode(*bytes, argv[1]) : std::nullopt;
    if (!pixels) {
        std::fprintf(stderr, "texbake: cannot decode %s\n", argv[1]);
        return 1;
    }
    pixels->BleedIntoTransparent();
    if (!engine::File::WriteAtomic(argv[2], pixels->EncodeRaw())) {
        std::fprintf(stderr, "texbake: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
