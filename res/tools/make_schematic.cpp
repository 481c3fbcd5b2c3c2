// Writes the calculator's schematic picture as a .bmp file: make_schematic <output.bmp>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "bmp_file.h"
#include "schematic_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_schematic <output.bmp>\n";
        return EXIT_FAILURE;
    }
    // The whole bitmap is encoded in memory before the output file is opened.
    const auto bytes =
        restools::encodeBmp24(restools::drawFilterSchematic(), restools::kPixelsPerMetre96Dpi);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the single stream check afterwards catches failures at open,
    // write or flush.
    file.close();
    if (!file) {
        std::cerr << "make_schematic: cannot write " << argv[1] << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
