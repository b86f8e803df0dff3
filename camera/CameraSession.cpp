#include "camera/CameraSession.h"

#include <optional>
#include <string>

#include "camera/res/resource.h"
#include "common/KeyMoves.h"

namespace camera {

namespace {

// Enabled state of the mode-dependent controls: {id, in Preview, in Still}.
// The self-timer and flash buttons, the self-timer list and the progress
// bar stay as they are. All of these are disabled while the driver's source
// dialog is open.
struct ControlRule {
    int id;
    bool preview;
    bool still;
};
constexpr ControlRule kControlRules[] = {
    {IDC_SOURCE, true, false},       {IDC_SIZE_LIST, true, false},
    {IDC_RATE_LIST, true, false},    {IDC_PREVIEW, false, true},
    {IDC_SNAPSHOT, true, false},     {IDC_SAVE_TO_FILE, false, true},
    {IDC_START, true, false},        {IDC_STOP, false, false},
    {IDC_CAPTURE_AUDIO, true, true},
};

std::string Number(int n) { return std::to_string(n); }

}  // namespace

void CameraSession::FillControls() {
    for (int n = 1; n <= kListEntries; ++n) view_.AddListEntry(IDC_RATE_LIST, Number(n));
    view_.SelectListEntry(IDC_RATE_LIST, kDefaultRateIndex);
    for (const VideoSize& size : kVideoSizes) view_.AddListEntry(IDC_SIZE_LIST, SizeEntryText(size));
    for (int n = 1; n <= kListEntries; ++n) view_.AddListEntry(IDC_TIMER_LIST, Number(n));
    view_.SelectListEntry(IDC_TIMER_LIST, kDefaultTimerIndex);
    view_.SetButtonIcon(IDC_CAMERA_TIMER, IDI_TIMER_IDLE);
    view_.SetButtonIcon(IDC_CAMERA_FLASH, IDI_FLASH_OFF);
    view_.SetButtonIcon(IDC_SAVE_TO_FILE, IDI_SAVE);
}

bool CameraSession::ConnectCamera() {
    if (capture_.Create() && capture_.Connect()) connected_ = true;
    if (!connected_) {
        view_.ShowError(kNotConnectedText);
        return false;
    }
    caps_ = capture_.Caps();
    SetPreviewRate();
    capture_.SetScale(false);
    capture_.SetPreview(true);
    if (caps_.hasOverlay) capture_.SetOverlay(true);
    ShowFrame(true);
    mode_ = CameraMode::Preview;
    UpdateControls();
    SelectSizeEntry();
    return true;
}

void CameraSession::SetPreviewRate() {
    if (const auto ms = PreviewRateMs(view_.ListSelection(IDC_RATE_LIST)))
        capture_.SetPreviewRate(*ms);
}

void CameraSession::OnRateChosen() { SetPreviewRate(); }

void CameraSession::OnSizeChosen() {
    VideoFormat format;
    if (!capture_.GetVideoFormat(format)) return;
    const int index = view_.ListSelection(IDC_SIZE_LIST);
    if (index < 0 || index >= static_cast<int>(kVideoSizes.size())) return;
    format.Resize(kVideoSizes[static_cast<std::size_t>(index)]);
    capture_.SetVideoFormat(format);
    // Whatever the driver accepted decides the frame's size.
    ShowFrame(true);
}

void CameraSession::ShowFrame(bool show) {
    view_.HideFrame();
    if (!show) return;
    VideoFormat format;
    std::optional<VideoSize> size;
    if (capture_.GetVideoFormat(format)) size = format.pictureSize();
    view_.ShowFrame(size);
}

void CameraSession::SelectSizeEntry() {
    VideoFormat format;
    VideoSize size = kFallbackSize;
    if (capture_.GetVideoFormat(format)) {
        if (const auto read = format.pictureSize()) size = *read;
    }
    if (const auto index = FindSizeEntry(size)) view_.SelectListEntry(IDC_SIZE_LIST, *index);
}

void CameraSession::UpdateControls() {
    for (const ControlRule& rule : kControlRules)
        view_.EnableControl(rule.id, mode_ == CameraMode::Preview ? rule.preview : rule.still);
}

void CameraSession::OnSourceButton() {
    sourceDialogBusy_ = true;
    for (const ControlRule& rule : kControlRules) view_.EnableControl(rule.id, false);
    if (view_.Checked(IDC_CAMERA_TIMER)) ToggleSelfTimer();
    if (caps_.hasSourceDialog) capture_.ShowSourceDialog();
    UpdateControls();
    sourceDialogBusy_ = false;
}

void CameraSession::OnPreviewButton() {
    mode_ = CameraMode::Preview;
    UpdateControls();
    capture_.SetPreview(true);
}

void CameraSession::OnSnapshotButton() {
    mode_ = CameraMode::Still;
    UpdateControls();
    if (view_.Checked(IDC_CAMERA_TIMER)) ToggleSelfTimer();
    const bool flash = view_.Checked(IDC_CAMERA_FLASH);
    if (flash) StartFlash();
    view_.PlayShutterSound();
    // With the flash the frame is grabbed once the screen has been white
    // for a moment (EndFlash).
    if (!flash) capture_.GrabFrame();
}

void CameraSession::OnSaveButton() {
    if (mode_ != CameraMode::Still) return;
    const std::optional<std::string> path = view_.AskSavePath();
    if (!path) return;
    if (!capture_.SaveFrame(*path)) {
        view_.ShowError(kPictureNotSavedText + *path);
        return;
    }
    if (mode_ == CameraMode::Still) OnPreviewButton();
}

void CameraSession::OnFlashButton() {
    const bool wasChecked = view_.Checked(IDC_CAMERA_FLASH);
    view_.SetButtonIcon(IDC_CAMERA_FLASH, wasChecked ? IDI_FLASH_OFF : IDI_FLASH_ON);
    view_.SetChecked(IDC_CAMERA_FLASH, !wasChecked);
}

void CameraSession::ToggleSelfTimer() {
    if (view_.Checked(IDC_CAMERA_TIMER)) {
        if (selfTimer_ != 0) view_.StopDialogTimer(selfTimer_);
        selfTimer_ = 0;
        view_.SetProgressPosition(0);
        view_.SetButtonIcon(IDC_CAMERA_TIMER, IDI_TIMER_IDLE);
        view_.SetChecked(IDC_CAMERA_TIMER, false);
        return;
    }
    if (mode_ != CameraMode::Preview || sourceDialogBusy_) return;
    if (selfTimer_ != 0) view_.StopDialogTimer(selfTimer_);
    selfTimer_ = 0;
    // A list without a selection (only another program can do that) counts
    // as the shortest time.
    const int index = view_.ListSelection(IDC_TIMER_LIST);
    countdown_ = index >= 0 ? index + 1 : 1;
    view_.SetProgressRange(countdown_);
    view_.SetProgressPosition(countdown_);
    selfTimer_ = view_.StartDialogTimer(kSelfTimerId, kSelfTimerPeriodMs);
    view_.SetButtonIcon(IDC_CAMERA_TIMER, IDI_TIMER_RUNNING);
    view_.SetChecked(IDC_CAMERA_TIMER, true);
}

void CameraSession::OnSelfTimerTick() {
    --countdown_;
    if (countdown_ > 0) {
        view_.SetProgressPosition(countdown_);
        return;
    }
    ToggleSelfTimer();
    OnSnapshotButton();
}

void CameraSession::StartFlash() {
    if (flashTimer_ != 0) view_.StopDialogTimer(flashTimer_);
    flashTimer_ = 0;
    // The panel answers with 0x409 before this returns (OnPanelReply).
    view_.SendToPanel(BrightnessCode(kFlashLevel));
    view_.ShowFlash();
    flashTimer_ = view_.StartDialogTimer(kFlashTimerId, kFlashDelayMs);
}

void CameraSession::EndFlash(bool takePicture) {
    if (flashTimer_ != 0) view_.StopDialogTimer(flashTimer_);
    flashTimer_ = 0;
    if (takePicture && view_.Checked(IDC_CAMERA_FLASH)) capture_.GrabFrame();
    view_.SendToPanel(BrightnessCode(savedBrightness_));
    view_.HideFlash();
}

void CameraSession::OnPanelReply(std::uint32_t commandCode) {
    if ((commandCode >> 16 & 0xFF) == kBrightnessCommand)
        savedBrightness_ = static_cast<std::uint8_t>(commandCode >> 8 & 0xFF);
}

bool CameraSession::OnKeyUp(unsigned virtualKey) {
    if (virtualKey == suite::kKeyEscape) {
        view_.CloseDialog();
        return true;
    }
    if (virtualKey == kKeySnapshot) {
        if (view_.ControlEnabled(IDC_SNAPSHOT)) {
            OnSnapshotButton();
            return true;
        }
        if (mode_ == CameraMode::Still) {
            OnPreviewButton();
            return true;
        }
    }
    return false;
}

void CameraSession::OnStartButton() {
    const std::optional<std::string> program = FindVideoProgram(places_);
    if (!program) {
        view_.ShowError(kVideoProgramMissingText);
        return;
    }
    if (!view_.StartProgram(*program, FolderOf(*program))) {
        view_.ShowError(kVideoProgramNotStartedText + *program);
        return;
    }
    // The video program gets the camera free.
    Shutdown();
    view_.EndProgram(1);
}

void CameraSession::OnStopButton() {
    capture_.Stop();
    mode_ = CameraMode::Preview;
    UpdateControls();
}

void CameraSession::Shutdown() {
    if (shutdownDone_) return;
    shutdownDone_ = true;
    if (view_.Checked(IDC_CAMERA_TIMER)) ToggleSelfTimer();
    // A flash still pending would leave the backlight at full and the
    // screen white once the program is gone: end it without a picture.
    if (flashTimer_ != 0) EndFlash(false);
    ShowFrame(false);
    capture_.Disconnect();
    connected_ = false;
}

}  // namespace camera
