// The two windows the main dialog owns beside itself: the caption-less
// frame that holds the capture window, and the white flash window. Both
// are only moved, shown, painted and hidden by the main dialog.
#pragma once
#include "framework/Dialog.h"
#include "res/resource.h"

class CPreviewFrameDlg : public fx::Dialog {
public:
    enum { IDD = IDD_PREVIEW_FRAME };
    CPreviewFrameDlg() : fx::Dialog(IDD) {}
};

class CFlashDlg : public fx::Dialog {
public:
    enum { IDD = IDD_FLASH };
    CFlashDlg() : fx::Dialog(IDD) {}
};
