// The camera program's main dialog: a narrow column of controls with the
// live picture in a frame glued to its right edge. The behaviour lives in
// camera::CameraSession; this class wires the dialog's messages to it and
// carries out its requests on the real windows.
#pragma once
#include <array>

#include "camera/CameraSession.h"
#include "camera/CaptureWindow.h"
#include "camera/FrameDialogs.h"
#include "camera/WinProgramPlaces.h"
#include "framework/Dialog.h"

class CTavCamDlg : public fx::Dialog, private camera::CameraView {
public:
    enum { IDD = IDD_TAVCAM_DIALOG };
    explicit CTavCamDlg(CaptureWindow& capture);

    // Every key message for the dialog, its controls or its frames goes to
    // the dialog itself and no further: no control sees a key, and the
    // dialog keys (Tab, Enter, arrows, Esc) do nothing of their own.
    bool PreTranslateMessage(MSG& msg) override;

private:
    // How long a request may wait for the panel.
    static constexpr UINT kPanelAnswerTimeoutMs = 3000;

    bool OnInitDialog() override;
    void OnOK() override;
    void CreateFrames();
    bool IsOwnWindow(HWND wnd) const;
    void KeepFrameGlued();
    void CentreWithFrame();

    // camera::CameraView
    void AddListEntry(int list, const std::string& text) override;
    void SelectListEntry(int list, int index) override;
    int ListSelection(int list) const override;
    void EnableControl(int id, bool enable) override;
    bool ControlEnabled(int id) const override;
    bool Checked(int id) const override;
    void SetChecked(int id, bool checked) override;
    void SetButtonIcon(int id, int iconId) override;
    void SetProgressRange(int maximum) override;
    void SetProgressPosition(int position) override;
    int StartDialogTimer(unsigned id, unsigned periodMs) override;
    void StopDialogTimer(int id) override;
    void HideFrame() override;
    void ShowFrame(std::optional<camera::VideoSize> pictureSize) override;
    void ShowFlash() override;
    void HideFlash() override;
    void SendToPanel(std::uint32_t commandCode) override;
    void PlayShutterSound() override;
    std::optional<std::string> AskSavePath() override;
    bool StartProgram(const std::string& path, const std::string& folder) override;
    void ShowError(const std::string& text) override;
    void CloseDialog() override;
    void EndProgram(int exitCode) override;

    CaptureWindow& capture_;
    WinProgramPlaces places_;
    camera::CameraSession session_;
    CPreviewFrameDlg frame_;
    CFlashDlg flash_;
    // The last path chosen in the Save As dialog.
    std::array<char, 1024> savePath_{};
};
