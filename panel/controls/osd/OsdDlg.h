// The on-screen display window: a modeless dialog with a picture, a
// resolution line above and a percent line below, shown in the middle of
// the screen (over the panel when that is shown) and never destroyed
// before exit.
#pragma once
#include <memory>
#include <string>

#include "framework/Dialog.h"
#include "panel/res/resource.h"
#include "framework/Handle.h"
#include "panel/controls/osd/OsdPictures.h"
#include "panel/controls/osd/OsdWindow.h"

class COsdDlg : public fx::Dialog, public panel::OsdWindow {
public:
    enum { IDD = IDD_OSD };

    explicit COsdDlg(const COsdPictures& pictures);
    // The window goes before the font its texts use.
    ~COsdDlg() override;

    bool IsShown() const override;
    void Show() override;
    void Hide() override;
    void SetPicture(int pictureId) override;
    void SetResolutionText(const std::string& text) override;
    void SetPercentText(const std::string& text) override;
    void ShowResolutionText(bool shown) override;
    void ShowPercentText(bool shown) override;

private:
    bool OnInitDialog() override;
    // Enter and Esc (or a close request) only hide the display; the window
    // lives until the panel ends.
    void OnOK() override { Hide(); }
    void OnCancel() override { Hide(); }
    void FitAroundPicture();
    // Over the owning panel when that is visible, else in the work area.
    void CentreOnShow();

    const COsdPictures& pictures_;
    fx::Font font_;
};

// Creates the display hidden, owned by `panel`; nullptr when it cannot.
std::unique_ptr<COsdDlg> CreateOsd(HWND panel, const COsdPictures& pictures);
