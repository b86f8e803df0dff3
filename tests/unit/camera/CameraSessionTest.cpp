// The camera program's logic against a fake capture window and a fake
// dialog that write every request into one log, in order.
#include "camera/CameraSession.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeProgramPlaces.h"
#include "camera/res/resource.h"

namespace {

using camera::CameraMode;
using camera::CameraSession;
using camera::VideoFormat;
using camera::VideoSize;
using Log = std::vector<std::string>;

VideoFormat Format(int width, int height, unsigned bitCount = 24) {
    VideoFormat f;
    f.bytes()[0] = 40;
    f.bytes()[12] = 1;
    f.bytes()[14] = static_cast<uint8_t>(bitCount);
    f.Resize({width, height});
    return f;
}

class FakeCapture : public camera::CaptureDevice {
public:
    explicit FakeCapture(Log& log) : log_(log) {}
    bool creates = true;
    bool connects = true;
    camera::DriverCaps caps{};
    bool formatReadable = true;
    VideoFormat format = Format(320, 240);
    // Sizes the driver takes; others leave the format as it was.
    std::vector<VideoSize> accepted{{160, 120}, {320, 240}, {640, 480}};

    bool Create() override {
        log_.push_back("create");
        return creates;
    }
    bool Connect() override {
        log_.push_back("connect");
        return connects;
    }
    void Disconnect() override { log_.push_back("disconnect"); }
    camera::DriverCaps Caps() override {
        log_.push_back("caps");
        return caps;
    }
    void SetPreviewRate(unsigned ms) override { log_.push_back("rate " + std::to_string(ms)); }
    void SetScale(bool on) override { log_.push_back(on ? "scale on" : "scale off"); }
    void SetPreview(bool on) override { log_.push_back(on ? "preview on" : "preview off"); }
    void SetOverlay(bool on) override { log_.push_back(on ? "overlay on" : "overlay off"); }
    bool GetVideoFormat(VideoFormat& f) override {
        if (formatReadable) f = format;
        return formatReadable;
    }
    void SetVideoFormat(const VideoFormat& f) override {
        log_.push_back("set format " + std::to_string(f.width()) + "x" + std::to_string(f.height()) +
                       " " + std::to_string(f.sizeImage()));
        for (const VideoSize& s : accepted)
            if (s.width == f.width() && s.height == f.height()) format = f;
    }
    void ShowSourceDialog() override;
    void GrabFrame() override { log_.push_back("grab"); }
    // Whether the file gets written.
    bool saves = true;
    bool SaveFrame(const std::string& path) override {
        log_.push_back("save " + path);
        return saves;
    }
    void Stop() override { log_.push_back("stop"); }

    // Enabled controls at the time the source dialog opened.
    std::map<int, bool> enabledDuringSource;
    class FakeView* view = nullptr;

private:
    Log& log_;
};

class FakeView : public camera::CameraView {
public:
    explicit FakeView(Log& log) : log_(log) {}

    std::map<int, std::vector<std::string>> lists;
    std::map<int, int> selection;
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
    std::map<int, int> icons;
    int progressMax = 100;
    int progress = 0;
    std::vector<int> progressSeen;  // every position set, in order
    std::map<int, bool> timers;     // running timers by id
    bool frameShown = false;
    bool flashShown = false;
    std::optional<std::string> savePath;  // what the Save As dialog answers
    int exitCode = -1;
    bool closed = false;
    camera::CameraSession* session = nullptr;
    // The panel's answer to a 0x408, as the panel sends it back at once.
    std::optional<int> panelLevel;

    void AddListEntry(int list, const std::string& text) override { lists[list].push_back(text); }
    void SelectListEntry(int list, int index) override { selection[list] = index; }
    int ListSelection(int list) const override {
        const auto it = selection.find(list);
        return it == selection.end() ? -1 : it->second;
    }
    void EnableControl(int id, bool enable) override { enabled[id] = enable; }
    bool ControlEnabled(int id) const override {
        const auto it = enabled.find(id);
        return it == enabled.end() || it->second;
    }
    bool Checked(int id) const override {
        const auto it = checked.find(id);
        return it != checked.end() && it->second;
    }
    void SetChecked(int id, bool c) override { checked[id] = c; }
    void SetButtonIcon(int id, int icon) override { icons[id] = icon; }
    void SetProgressRange(int maximum) override { progressMax = maximum; }
    void SetProgressPosition(int position) override {
        progress = position;
        progressSeen.push_back(position);
    }
    int StartDialogTimer(unsigned id, unsigned periodMs) override {
        log_.push_back("timer " + std::to_string(id) + " " + std::to_string(periodMs));
        timers[static_cast<int>(id)] = true;
        return static_cast<int>(id);
    }
    void StopDialogTimer(int id) override {
        log_.push_back("kill " + std::to_string(id));
        timers[id] = false;
    }
    void HideFrame() override {
        if (frameShown) log_.push_back("frame hidden");
        frameShown = false;
    }
    void ShowFrame(std::optional<VideoSize> size) override {
        log_.push_back(size ? "frame " + std::to_string(size->width) + "x" + std::to_string(size->height)
                            : std::string("frame as it is"));
        frameShown = true;
    }
    void ShowFlash() override {
        log_.push_back("flash shown");
        flashShown = true;
    }
    void HideFlash() override {
        log_.push_back("flash hidden");
        flashShown = false;
    }
    void SendToPanel(uint32_t code) override {
        char text[32];
        std::snprintf(text, sizeof text, "panel %08X", static_cast<unsigned>(code));
        log_.push_back(text);
        if (panelLevel && session)
            session->OnPanelReply(0x00E10002u | static_cast<uint32_t>(*panelLevel) << 8);
    }
    void PlayShutterSound() override { log_.push_back("shutter"); }
    std::optional<std::string> AskSavePath() override {
        log_.push_back("ask path");
        return savePath;
    }
    // Whether a program started gets going.
    bool programStarts = true;
    bool StartProgram(const std::string& path, const std::string& folder) override {
        log_.push_back("start " + path + " in " + folder);
        return programStarts;
    }
    void ShowError(const std::string& text) override { log_.push_back("error " + text); }
    void CloseDialog() override {
        log_.push_back("close");
        closed = true;
    }
    void EndProgram(int code) override {
        log_.push_back("end " + std::to_string(code));
        exitCode = code;
    }

private:
    Log& log_;
};

void FakeCapture::ShowSourceDialog() {
    log_.push_back("source dialog");
    if (view) enabledDuringSource = view->enabled;
}

class Session : public ::testing::Test {
protected:
    Session() {
        view.session = &session;
        capture.view = &view;
    }
    // Filled and connected, with an empty log.
    void Connect() {
        session.FillControls();
        ASSERT_TRUE(session.ConnectCamera());
        log.clear();
        view.progressSeen.clear();
    }
    // Log entries since the last call.
    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }
    // Lets timer `id` fire when it runs, as the dialog's timer table does.
    void Fire(unsigned id) {
        if (!view.timers[static_cast<int>(id)]) return;
        if (id == camera::kSelfTimerId) session.OnSelfTimerTick();
        if (id == camera::kFlashTimerId) session.OnFlashTimer();
    }

    Log log;
    FakeCapture capture{log};
    FakeView view{log};
    camera_fakes::FakeProgramPlaces places;
    CameraSession session{capture, view, places};
};

TEST_F(Session, FillsTheListsAndButtonPictures) {
    session.FillControls();
    ASSERT_EQ(view.lists[IDC_RATE_LIST].size(), 30u);
    EXPECT_EQ(view.lists[IDC_RATE_LIST].front(), "1");
    EXPECT_EQ(view.lists[IDC_RATE_LIST].back(), "30");
    EXPECT_EQ(view.selection[IDC_RATE_LIST], 29);
    EXPECT_EQ(view.lists[IDC_SIZE_LIST],
              (std::vector<std::string>{"160x120", "176x144", "320x240", "352x288", "640x480", "1280x1024"}));
    EXPECT_EQ(view.lists[IDC_TIMER_LIST].size(), 30u);
    EXPECT_EQ(view.selection[IDC_TIMER_LIST], 4);
    EXPECT_EQ(view.icons[IDC_CAMERA_TIMER], IDI_TIMER_IDLE);
    EXPECT_EQ(view.icons[IDC_CAMERA_FLASH], IDI_FLASH_OFF);
    EXPECT_EQ(view.icons[IDC_SAVE_TO_FILE], IDI_SAVE);
}

TEST_F(Session, ConnectStartsThePreviewAndShowsTheFrameAtTheDriversSize) {
    capture.format = Format(640, 480);
    session.FillControls();
    ASSERT_TRUE(session.ConnectCamera());
    EXPECT_EQ(log, (Log{"create", "connect", "caps", "rate 33", "scale off", "preview on", "frame 640x480"}));
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.mode(), CameraMode::Preview);
    EXPECT_EQ(view.selection[IDC_SIZE_LIST], 4);
    EXPECT_TRUE(view.enabled[IDC_SNAPSHOT]);
    EXPECT_FALSE(view.enabled[IDC_PREVIEW]);
}

TEST_F(Session, OverlayOnlyWhenTheDriverHasOne) {
    capture.caps.hasOverlay = true;
    session.FillControls();
    ASSERT_TRUE(session.ConnectCamera());
    EXPECT_EQ(log, (Log{"create", "connect", "caps", "rate 33", "scale off", "preview on", "overlay on",
                        "frame 320x240"}));
}

TEST_F(Session, NoCaptureWindowOrNoDriverIsReportedOnceAndNothingElseHappens) {
    for (const bool windowCreated : {false, true}) {
        SCOPED_TRACE(windowCreated ? "driver refuses" : "no window");
        Log log2;
        FakeCapture cap(log2);
        FakeView v(log2);
        cap.creates = windowCreated;
        cap.connects = false;
        camera_fakes::FakeProgramPlaces places2;
        CameraSession s(cap, v, places2);
        s.FillControls();
        EXPECT_FALSE(s.ConnectCamera());
        const Log expected = windowCreated ? Log{"create", "connect", "error Camera is not connected!"}
                                           : Log{"create", "error Camera is not connected!"};
        EXPECT_EQ(log2, expected);
        EXPECT_FALSE(s.connected());
        EXPECT_FALSE(v.frameShown);
    }
}

TEST_F(Session, RateChoiceSendsTheRateAtOnce) {
    Connect();
    const struct {
        int index;
        const char* sent;
    } cases[] = {{24, "rate 40"}, {14, "rate 66"}, {6, "rate 142"}, {0, "rate 1000"}, {29, "rate 33"}};
    for (const auto& c : cases) {
        view.selection[IDC_RATE_LIST] = c.index;
        session.OnRateChosen();
        EXPECT_EQ(Take(), Log{c.sent});
    }
    view.selection[IDC_RATE_LIST] = -1;  // only another program can do that
    session.OnRateChosen();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Session, SizeListSelectionFollowsTheDriversFormat) {
    const struct {
        const char* what;
        bool readable;
        VideoFormat format;
        int expected;  // -1: left as it was
    } cases[] = {
        {"listed size", true, Format(176, 144), 1},
        {"top-down picture", true, Format(352, -288), 3},
        {"unlisted size leaves the selection", true, Format(1024, 768), -1},
        {"unreadable format looks for 640x480", false, Format(160, 120), 4},
        {"no picture in the record looks for 640x480", true, Format(0, 0), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.selection.erase(IDC_SIZE_LIST);
        capture.formatReadable = c.readable;
        capture.format = c.format;
        session.SelectSizeEntry();
        EXPECT_EQ(view.ListSelection(IDC_SIZE_LIST), c.expected);
    }
}

TEST_F(Session, SizeChoiceSetsTheFormatAndReplacesTheFrameAtTheSizeTheDriverKept) {
    Connect();
    view.selection[IDC_SIZE_LIST] = 4;
    session.OnSizeChosen();
    EXPECT_EQ(Take(), (Log{"set format 640x480 921600", "frame hidden", "frame 640x480"}));
    EXPECT_EQ(session.mode(), CameraMode::Preview);

    // A size the driver refuses: the frame keeps the driver's format.
    view.selection[IDC_SIZE_LIST] = 5;
    session.OnSizeChosen();
    EXPECT_EQ(Take(), (Log{"set format 1280x1024 3932160", "frame hidden", "frame 640x480"}));

    capture.formatReadable = false;
    view.selection[IDC_SIZE_LIST] = 0;
    session.OnSizeChosen();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Session, ControlsEnabledByMode) {
    Connect();
    const struct {
        int id;
        bool preview, still;
    } table[] = {
        {IDC_SOURCE, true, false},   {IDC_SIZE_LIST, true, false}, {IDC_RATE_LIST, true, false},
        {IDC_PREVIEW, false, true},  {IDC_SNAPSHOT, true, false},  {IDC_SAVE_TO_FILE, false, true},
        {IDC_START, true, false},    {IDC_STOP, false, false},     {IDC_CAPTURE_AUDIO, true, true},
    };
    for (const CameraMode mode : {CameraMode::Preview, CameraMode::Still, CameraMode::Preview}) {
        if (mode == CameraMode::Still)
            session.OnSnapshotButton();
        else
            session.OnPreviewButton();
        ASSERT_EQ(session.mode(), mode);
        for (const auto& row : table)
            EXPECT_EQ(view.enabled.at(row.id), mode == CameraMode::Preview ? row.preview : row.still)
                << row.id << (mode == CameraMode::Preview ? " preview" : " still");
        for (int untouched : {IDC_CAMERA_TIMER, IDC_CAMERA_FLASH, IDC_TIMER_LIST, IDC_COUNTDOWN})
            EXPECT_EQ(view.enabled.count(untouched), 0u) << untouched;
    }
}

TEST_F(Session, SnapshotGrabsAtOnceAndPreviewResumes) {
    Connect();
    session.OnSnapshotButton();
    EXPECT_EQ(Take(), (Log{"shutter", "grab"}));
    EXPECT_EQ(session.mode(), CameraMode::Still);
    session.OnPreviewButton();
    EXPECT_EQ(Take(), (Log{"preview on"}));
    EXPECT_EQ(session.mode(), CameraMode::Preview);
}

TEST_F(Session, SelfTimerCountsDownOnTheBarAndTakesThePicture) {
    Connect();
    for (const int seconds : {1, 5, 30}) {
        SCOPED_TRACE(seconds);
        session.OnPreviewButton();
        view.selection[IDC_TIMER_LIST] = seconds - 1;
        Take();
        view.progressSeen.clear();
        session.ToggleSelfTimer();
        EXPECT_EQ(Take(), (Log{"timer 200 1000"}));
        EXPECT_TRUE(view.Checked(IDC_CAMERA_TIMER));
        EXPECT_EQ(view.icons[IDC_CAMERA_TIMER], IDI_TIMER_RUNNING);
        EXPECT_EQ(view.progressMax, seconds);
        for (int tick = 1; tick < seconds; ++tick) {
            Fire(200);
            EXPECT_EQ(Take(), Log{}) << "tick " << tick;
        }
        Fire(200);
        EXPECT_EQ(Take(), (Log{"kill 200", "shutter", "grab"}));
        std::vector<int> bar;
        for (int n = seconds; n >= 1; --n) bar.push_back(n);
        bar.push_back(0);
        EXPECT_EQ(view.progressSeen, bar);
        EXPECT_FALSE(view.Checked(IDC_CAMERA_TIMER));
        EXPECT_EQ(view.icons[IDC_CAMERA_TIMER], IDI_TIMER_IDLE);
        EXPECT_EQ(session.selfTimer(), 0);
        EXPECT_EQ(session.mode(), CameraMode::Still);
    }
}

TEST_F(Session, SelfTimerCancelledWithoutAPicture) {
    Connect();
    // Each way of cancelling a running countdown.
    const struct {
        const char* what;
        void (CameraSession::*action)();
        Log expected;
    } cases[] = {
        {"timer button again", &CameraSession::ToggleSelfTimer, {"kill 200"}},
        {"source button", &CameraSession::OnSourceButton, {"kill 200"}},
        {"snapshot takes it at once", &CameraSession::OnSnapshotButton, {"kill 200", "shutter", "grab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.OnPreviewButton();
        session.ToggleSelfTimer();
        Fire(200);
        Take();
        (session.*c.action)();
        EXPECT_EQ(Take(), c.expected);
        EXPECT_FALSE(view.Checked(IDC_CAMERA_TIMER));
        EXPECT_EQ(view.progress, 0);
        EXPECT_FALSE(view.timers[200]);
    }
}

TEST_F(Session, SelfTimerDoesNotStartOnAStillOrDuringTheSourceDialog) {
    Connect();
    session.OnSnapshotButton();
    Take();
    session.ToggleSelfTimer();
    EXPECT_EQ(Take(), Log{});
    EXPECT_FALSE(view.Checked(IDC_CAMERA_TIMER));
    EXPECT_EQ(view.icons[IDC_CAMERA_TIMER], IDI_TIMER_IDLE);
}

TEST_F(Session, FlashAsksForFullBrightnessGrabsWhileWhiteAndRestoresTheLevel) {
    view.panelLevel = 43;
    Connect();
    session.OnFlashButton();
    EXPECT_TRUE(view.Checked(IDC_CAMERA_FLASH));
    EXPECT_EQ(view.icons[IDC_CAMERA_FLASH], IDI_FLASH_ON);
    session.OnSnapshotButton();
    EXPECT_EQ(Take(), (Log{"panel 00E1FF02", "flash shown", "timer 201 500", "shutter"}));
    EXPECT_EQ(session.savedBrightness(), 43);
    EXPECT_EQ(session.mode(), CameraMode::Still);

    view.panelLevel = 99;  // the answer to the restore changes nothing that matters
    Fire(201);
    EXPECT_EQ(Take(), (Log{"kill 201", "grab", "panel 00E12B02", "flash hidden"}));
    EXPECT_EQ(session.flashTimer(), 0);
    Fire(201);
    EXPECT_EQ(Take(), Log{}) << "fires once";
}

TEST_F(Session, FlashSwitchedOffWhileWhiteTakesNoPicture) {
    view.panelLevel = 60;
    Connect();
    session.OnFlashButton();
    session.OnSnapshotButton();
    session.OnFlashButton();
    EXPECT_FALSE(view.Checked(IDC_CAMERA_FLASH));
    EXPECT_EQ(view.icons[IDC_CAMERA_FLASH], IDI_FLASH_OFF);
    Take();
    Fire(201);
    EXPECT_EQ(Take(), (Log{"kill 201", "panel 00E13C02", "flash hidden"}));
    EXPECT_EQ(session.mode(), CameraMode::Still);
}

TEST_F(Session, FlashWithoutAPanelAnswerRestoresTheDefaultLevel) {
    Connect();
    session.OnFlashButton();
    session.OnSnapshotButton();
    Fire(201);
    EXPECT_EQ(Take(), (Log{"panel 00E1FF02", "flash shown", "timer 201 500", "shutter", "kill 201", "grab",
                           "panel 00E12B02", "flash hidden"}));
}

TEST_F(Session, ASecondFlashRestartsTheDelay) {
    view.panelLevel = 10;
    Connect();
    session.OnFlashButton();
    session.OnSnapshotButton();
    session.OnSnapshotButton();
    EXPECT_EQ(Take(), (Log{"panel 00E1FF02", "flash shown", "timer 201 500", "shutter", "kill 201",
                           "panel 00E1FF02", "flash shown", "timer 201 500", "shutter"}));
}

TEST_F(Session, PanelRepliesOtherThanBrightnessAreIgnored) {
    const struct {
        uint32_t code;
        int level;
    } cases[] = {{0x00E13C02, 60}, {0x00E50101, 60}, {0x00E1FF02, 255}, {0xFFE10002, 0}, {0, 0}};
    for (const auto& c : cases) {
        session.OnPanelReply(c.code);
        EXPECT_EQ(session.savedBrightness(), c.level) << std::hex << c.code;
    }
}

TEST_F(Session, SelfTimerWithFlash) {
    view.panelLevel = 20;
    Connect();
    session.OnFlashButton();
    view.selection[IDC_TIMER_LIST] = 0;
    session.ToggleSelfTimer();
    Fire(200);
    Fire(201);
    EXPECT_EQ(Take(), (Log{"timer 200 1000", "kill 200", "panel 00E1FF02", "flash shown", "timer 201 500",
                           "shutter", "kill 201", "grab", "panel 00E11402", "flash hidden"}));
}

TEST_F(Session, SaveAsksForAPathWritesTheStillAndReturnsToPreview) {
    Connect();
    session.OnSaveButton();
    EXPECT_EQ(Take(), Log{}) << "nothing to save in preview";

    session.OnSnapshotButton();
    Take();
    view.savePath.reset();
    session.OnSaveButton();
    EXPECT_EQ(Take(), (Log{"ask path"}));
    EXPECT_EQ(session.mode(), CameraMode::Still);

    view.savePath = "C:\\pictures\\20080315142530.bmp";
    session.OnSaveButton();
    EXPECT_EQ(Take(), (Log{"ask path", "save C:\\pictures\\20080315142530.bmp", "preview on"}));
    EXPECT_EQ(session.mode(), CameraMode::Preview);
}

TEST_F(Session, AFailedSaveIsReportedAndTheStillKeptForAnotherPlace) {
    Connect();
    session.OnSnapshotButton();
    Take();
    capture.saves = false;
    view.savePath = "E:\\full disk\\20080315142530.bmp";
    session.OnSaveButton();
    EXPECT_EQ(Take(), (Log{"ask path", "save E:\\full disk\\20080315142530.bmp",
                           "error Can not save the picture to\nE:\\full disk\\20080315142530.bmp"}));
    EXPECT_EQ(session.mode(), CameraMode::Still);
    EXPECT_TRUE(view.enabled[IDC_SAVE_TO_FILE]);
    EXPECT_TRUE(view.enabled[IDC_PREVIEW]);
    EXPECT_FALSE(view.enabled[IDC_SNAPSHOT]);

    capture.saves = true;
    view.savePath = "C:\\pictures\\20080315142530.bmp";
    session.OnSaveButton();
    EXPECT_EQ(Take(), (Log{"ask path", "save C:\\pictures\\20080315142530.bmp", "preview on"}));
    EXPECT_EQ(session.mode(), CameraMode::Preview);
    EXPECT_FALSE(view.enabled[IDC_SAVE_TO_FILE]);
}

TEST_F(Session, SourceButtonDisablesTheControlsWhileTheDriversDialogIsOpen) {
    capture.caps.hasSourceDialog = true;
    Connect();
    session.OnSourceButton();
    EXPECT_EQ(Take(), (Log{"source dialog"}));
    for (int id : {IDC_SOURCE, IDC_SIZE_LIST, IDC_RATE_LIST, IDC_PREVIEW, IDC_SNAPSHOT, IDC_SAVE_TO_FILE,
                   IDC_START, IDC_STOP, IDC_CAPTURE_AUDIO})
        EXPECT_FALSE(capture.enabledDuringSource.at(id)) << id;
    EXPECT_TRUE(view.enabled[IDC_SNAPSHOT]) << "enabled again afterwards";
    EXPECT_TRUE(view.enabled[IDC_CAPTURE_AUDIO]);
    EXPECT_FALSE(session.sourceDialogOpen());
}

TEST_F(Session, SourceButtonWithoutADriverDialogOnlyCyclesTheControls) {
    Connect();
    session.OnSnapshotButton();
    Take();
    session.OnSourceButton();
    EXPECT_EQ(Take(), Log{});
    EXPECT_TRUE(view.enabled[IDC_PREVIEW]) << "the mode is kept";
    EXPECT_EQ(session.mode(), CameraMode::Still);
}

TEST_F(Session, KeysAtKeyUp) {
    Connect();
    EXPECT_TRUE(session.OnKeyUp(0x34));
    EXPECT_EQ(Take(), (Log{"shutter", "grab"})) << "4 takes a picture";
    EXPECT_TRUE(session.OnKeyUp(0x34));
    EXPECT_EQ(Take(), (Log{"preview on"})) << "4 on a still returns to preview";
    EXPECT_FALSE(session.OnKeyUp(0x35));
    EXPECT_FALSE(session.OnKeyUp(0x0D));
    EXPECT_EQ(Take(), Log{});
    EXPECT_TRUE(session.OnKeyUp(0x1B));
    EXPECT_EQ(Take(), (Log{"close"}));
}

TEST_F(Session, FourDoesNothingWhileSnapshotIsDisabledInPreview) {
    Connect();
    view.enabled[IDC_SNAPSHOT] = false;  // as while the source dialog is open
    EXPECT_FALSE(session.OnKeyUp(0x34));
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Session, ShutdownRunsOnce) {
    Connect();
    session.ToggleSelfTimer();
    Take();
    session.Shutdown();
    EXPECT_EQ(Take(), (Log{"kill 200", "frame hidden", "disconnect"}));
    EXPECT_FALSE(view.Checked(IDC_CAMERA_TIMER));
    EXPECT_FALSE(session.connected());
    session.Shutdown();
    session.Shutdown();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Session, ShutdownDuringAFlashRestoresTheLevelWithoutAPicture) {
    view.panelLevel = 70;
    Connect();
    session.OnFlashButton();
    session.OnSnapshotButton();
    Take();
    session.Shutdown();
    EXPECT_EQ(Take(), (Log{"kill 201", "panel 00E14602", "flash hidden", "frame hidden", "disconnect"}));
}

TEST_F(Session, StartHandsOverToTheVideoProgramFoundWhereItIsInstalledAndEnds) {
    places.appPaths[camera::RegistryHive::Machine] = {"\"D:\\Video Tools\\moviemk.exe\"", false};
    places.files = {"D:\\Video Tools\\moviemk.exe"};
    Connect();
    session.ToggleSelfTimer();
    Take();
    session.OnStartButton();
    EXPECT_EQ(Take(), (Log{"start D:\\Video Tools\\moviemk.exe in D:\\Video Tools", "kill 200", "frame hidden",
                           "disconnect", "end 1"}));
    EXPECT_EQ(view.exitCode, 1);
}

// The camera is handed over only to a program that got going: otherwise the
// user is told, and the live picture, the countdown and the connection stay.
TEST_F(Session, StartWithoutAVideoProgramToHandOverToKeepsTheCamera) {
    const struct {
        const char* what;
        bool installed;
        bool starts;
        const char* error;
    } cases[] = {
        {"not installed, only a copy in the current folder", false, true,
         "error Video program moviemk.exe is not found!"},
        {"installed but does not start", true, false,
         "error Can not start the video program\nC:\\Program Files\\Movie Maker\\moviemk.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log log2;
        FakeCapture cap(log2);
        FakeView v(log2);
        camera_fakes::FakeProgramPlaces places2;
        places2.files = {"moviemk.exe"};
        places2.programFiles = {"C:\\Program Files"};
        if (c.installed) places2.files.insert("C:\\Program Files\\Movie Maker\\moviemk.exe");
        v.programStarts = c.starts;
        CameraSession s(cap, v, places2);
        s.FillControls();
        ASSERT_TRUE(s.ConnectCamera());
        s.ToggleSelfTimer();
        log2.clear();

        s.OnStartButton();
        Log expected;
        if (c.installed) expected.push_back("start C:\\Program Files\\Movie Maker\\moviemk.exe in C:\\Program Files\\Movie Maker");
        expected.push_back(c.error);
        EXPECT_EQ(log2, expected);
        EXPECT_TRUE(s.connected());
        EXPECT_FALSE(s.shutdownDone());
        EXPECT_EQ(v.exitCode, -1);
        EXPECT_TRUE(v.frameShown);
        EXPECT_TRUE(v.Checked(IDC_CAMERA_TIMER)) << "the countdown runs on";
        EXPECT_EQ(s.mode(), CameraMode::Preview);
        EXPECT_TRUE(v.enabled[IDC_START]) << "Start can be pressed again";
    }
}

TEST_F(Session, StopStopsTheCaptureAndReturnsToPreview) {
    Connect();
    session.OnSnapshotButton();
    Take();
    session.OnStopButton();
    EXPECT_EQ(Take(), (Log{"stop"}));
    EXPECT_EQ(session.mode(), CameraMode::Preview);
    EXPECT_TRUE(view.enabled[IDC_SNAPSHOT]);
}

}  // namespace
