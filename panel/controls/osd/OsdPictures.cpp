/*
 * Holds one bitmap slot per entry of kOsdPictureIds, at the same index, so Get finds a handle by
 * searching the ids. The handles it gives out stay owned here and must not be used after Free.
 */
#include "panel/controls/osd/OsdPictures.h"

#include "framework/Application.h"

int COsdPictures::Load() {
    int loaded = 0;
    for (size_t i = 0; i < bitmaps_.size(); ++i) {
        // A filled slot is kept, so a repeated call only retries the pictures that failed.
        if (!bitmaps_[i]) {
            bitmaps_[i].reset(static_cast<HBITMAP>(
                LoadImageA(fx::Instance(), MAKEINTRESOURCEA(panel::kOsdPictureIds[i]),
                           IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
        }
        if (bitmaps_[i]) ++loaded;
    }
    return loaded;
}

void COsdPictures::Free() {
    for (fx::Bitmap& b : bitmaps_) b.reset();
}

HBITMAP COsdPictures::Get(int pictureId) const {
    for (size_t i = 0; i < bitmaps_.size(); ++i)
        if (panel::kOsdPictureIds[i] == pictureId) return bitmaps_[i].get();
    return nullptr;
}

bool COsdPictures::Owns(HBITMAP bitmap) const {
    // Empty slots hold null too, so without this test a null handle would count as owned.
    if (!bitmap) return false;
    for (const fx::Bitmap& b : bitmaps_)
        if (b.get() == bitmap) return true;
    return false;
}
