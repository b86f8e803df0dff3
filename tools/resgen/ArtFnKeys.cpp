// TavFn's icons: the program badge, the key caps of the Fn legend and of
// the five user keys (each cap shows its letter or symbol), the two mouse
// wheel pictures and the open folder of the "Open" button. Each icon holds a
// 32x32 image and a 16x16 reduction of it.
#include <cstdint>
#include <functional>
#include <string>

#include "Art.h"
#include "Canvas.h"
#include "Writers.h"

namespace resgen {

namespace {

constexpr Rgb kEdge{60, 60, 68};
constexpr Rgb kFace{236, 236, 240};
constexpr Rgb kSide{176, 176, 186};
constexpr Rgb kInk{20, 20, 28};
constexpr Rgb kFnBlue{30, 80, 190};
constexpr Rgb kArrow{200, 40, 30};
constexpr Rgb kFolder{236, 190, 60};
constexpr Rgb kFolderDark{170, 120, 20};
constexpr Rgb kPaper{250, 250, 250};

Canvas Transparent() {
    Canvas c(32, 32, kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.setTransparent(x, y);
    return c;
}

// A key cap seen from above: a dark rim, a darker lower side and a light
// face, corners cut by one pixel. [x0, x1] x [y0, y1] is the whole cap.
void KeyCap(Canvas& c, int x0, int y0, int x1, int y1) {
    c.fillRect(x0 + 1, y0, x1 - 1, y1, kEdge);
    c.fillRect(x0, y0 + 1, x1, y1 - 1, kEdge);
    c.fillRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, kSide);
    c.fillRect(x0 + 2, y0 + 1, x1 - 2, y1 - 4, kFace);
}

// Text centred on the face of a full-size cap.
void CapText(Canvas& c, const char* text, Rgb ink, int scale) {
    const int w = Canvas::textWidth(text, scale);
    c.text((32 - w) / 2, (28 - 7 * scale) / 2 + 1, text, ink, scale);
}

// Pixel pictures of the two Hangul syllables of the language key, one
// string per row, '#' for ink.
constexpr const char* kHan[] = {
    "..#....#..", "#####..#..", ".......#..", "..###..###", ".#...#.#..", "..###..#..",
    ".......#..", ".#........", ".#........", ".#######..",
};
constexpr const char* kYeong[] = {
    ".###...#.", "#...####.", "#...#..#.", "#...####.", ".###...#.",
    ".......#.", "..####...", ".#....#..", ".#....#..", "..####...",
};

template <size_t N>
void Pixels(Canvas& c, int x, int y, const char* const (&rows)[N], Rgb ink) {
    for (size_t row = 0; row < N; ++row)
        for (int col = 0; rows[row][col]; ++col)
            if (rows[row][col] == '#') c.set(x + col, y + static_cast<int>(row), ink);
}

void LetterKey(Canvas& c, const char* letter) {
    KeyCap(c, 1, 1, 30, 30);
    CapText(c, letter, kInk, 2);
}

void FnKey(Canvas& c) {
    KeyCap(c, 1, 1, 30, 30);
    CapText(c, "Fn", kFnBlue, 2);
}

void HanYoungKey(Canvas& c) {
    KeyCap(c, 1, 1, 30, 30);
    Pixels(c, 4, 9, kHan, kInk);
    c.line(17, 18, 19, 9, kInk);
    Pixels(c, 21, 9, kYeong, kInk);
}

// The space bar: a wide, low cap with the open-box sign of a space.
void SpaceKey(Canvas& c) {
    KeyCap(c, 0, 8, 31, 24);
    c.line(9, 13, 9, 17, kInk);
    c.line(9, 17, 22, 17, kInk);
    c.line(22, 13, 22, 17, kInk);
}

// A mouse on the left with its wheel, an arrow on the right.
void WheelMouse(Canvas& c, bool up) {
    c.fillRect(4, 8, 17, 29, kEdge);
    c.fillRect(5, 9, 16, 28, kFace);
    c.line(5, 16, 16, 16, kEdge);
    c.line(10, 9, 10, 16, kEdge);
    c.fillRect(9, 11, 11, 14, kInk);
    c.line(17, 3, 14, 7, kEdge);  // the cable
    const int top = up ? 6 : 26, tip = up ? 4 : 28, dir = up ? 1 : -1;
    c.fillRect(24, up ? top : 10, 26, up ? 26 : top, kArrow);
    for (int i = 0; i < 5; ++i) c.line(25 - i, tip + dir * i, 25 + i, tip + dir * i, kArrow);
}

// An open yellow folder with a sheet of paper in it.
void OpenFolder(Canvas& c) {
    c.fillRect(3, 7, 13, 10, kFolderDark);
    c.fillRect(3, 10, 26, 26, kFolderDark);
    c.fillRect(4, 11, 25, 25, kFolder);
    c.fillRect(8, 5, 22, 14, kPaper);
    c.frameRect(8, 5, 22, 14, kSide);
    for (int y = 15; y <= 26; ++y) {  // the front flap, leaning forward
        const int shift = (26 - y) / 2;
        c.line(3 + shift + 3, y, 29 - (26 - y) / 4, y, y == 15 || y == 26 ? kFolderDark : kFolder);
    }
}

bool WriteKeyIcon(const std::string& path, const std::function<void(Canvas&)>& draw) {
    Canvas big = Transparent();
    draw(big);
    return WriteIco(path, {big, big.scaled(16, 16)});
}

}  // namespace

bool WriteFnKeysArt(const std::string& outDir) {
    const struct {
        const char* file;
        const char* letter;
    } letters[] = {
        {"key_q.ico", "Q"}, {"key_e.ico", "E"}, {"key_r.ico", "R"}, {"key_s.ico", "S"},
        {"key_h.ico", "H"}, {"key_t.ico", "T"}, {"key_y.ico", "Y"}, {"key_i.ico", "I"},
        {"key_p.ico", "P"}, {"key_z.ico", "Z"}, {"key_x.ico", "X"}, {"key_c.ico", "C"},
        {"key_v.ico", "V"}, {"key_b.ico", "B"},
    };
    for (const auto& l : letters)
        if (!WriteKeyIcon(outDir + "/" + l.file, [&](Canvas& c) { LetterKey(c, l.letter); }))
            return false;
    return WriteProgramIcon(outDir + "/TavFn.ico", "Fn", 0x2A4FA8) &&
           WriteKeyIcon(outDir + "/key_fn.ico", FnKey) &&
           WriteKeyIcon(outDir + "/key_hanyoung.ico", HanYoungKey) &&
           WriteKeyIcon(outDir + "/key_space.ico", SpaceKey) &&
           WriteKeyIcon(outDir + "/wheel_up.ico", [](Canvas& c) { WheelMouse(c, true); }) &&
           WriteKeyIcon(outDir + "/wheel_down.ico", [](Canvas& c) { WheelMouse(c, false); }) &&
           WriteKeyIcon(outDir + "/open_folder.ico", OpenFolder);
}

}  // namespace resgen
