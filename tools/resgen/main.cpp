// resgen SET OUTDIR: draws the icons, bitmaps and sounds of one program.
#include <cstdio>

#include "Art.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resgen SET OUTDIR\n");
        return 2;
    }
    if (!resgen::WriteArtSet(argv[1], argv[2])) {
        std::fprintf(stderr, "resgen: cannot write set '%s' to %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
