// The calibration screen: a full-screen grid with one animated target at a
// time; four accepted touches end it.
#pragma once
#include "calibration/CalibrationSequence.h"
#include "framework/Dialog.h"

class CRudTscCbDlg : public fx::Dialog {
public:
    enum { IDD = 102 };
    CRudTscCbDlg();

private:
    static constexpr UINT kAnimationTimerId = 819;
    static constexpr UINT kAnimationPeriodMs = 100;

    bool OnInitDialog() override;
    void CoverScreen();
    void PlaceVersionText();

    void OnPaint();
    void OnAnimationTick();
    fx::Handled OnTouch(LPARAM point);

    void ClearTarget(HDC dc, calibration::Point target, calibration::Size client);
    void DrawPicture(HDC dc, calibration::Point target, int bitmapId);
    calibration::Size ClientSize() const;

    calibration::CalibrationSequence sequence_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};
