// The 28 pictures of the on-screen display, loaded from the program's
// bitmap resources once at start-up and kept until exit (the destructor
// frees whatever is left).
#pragma once
#include <windows.h>

#include <array>

#include "framework/Handle.h"
#include "panel/controls/osd/OsdContent.h"

class COsdPictures {
public:
    // Loads every picture of panel::kOsdPictureIds; returns how many loaded.
    int Load();
    void Free();
    // The loaded picture with this resource id, or nullptr.
    HBITMAP Get(int pictureId) const;
    bool Owns(HBITMAP bitmap) const;

private:
    std::array<fx::Bitmap, panel::kOsdPictureIds.size()> bitmaps_;
};
