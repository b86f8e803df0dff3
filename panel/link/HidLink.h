// The byte pipe to the controller: interface "MI_05" of the composite USB HID
// device 0x04D8/0x010A, opened exclusively for overlapped I/O. A read thread
// turns input reports into bytes in m_rxQueue (zero bytes are filler, never
// data) and posts WM_HIDLINK_DATA to g_hMainWnd; WriteReport sends one
// 9-byte output report (report id 0, up to 8 payload bytes).
//
// Lifetime of what Open creates:
//  - Open builds the device handle, the read event and the write slots'
//    events in locals and keeps them only on success, so a failed attempt
//    (repeated every 500 ms while the controller is absent) leaves nothing
//    open.
//  - Close clears m_bRunning, cancels every read and write pending on the
//    device, waits (bounded) for the read thread to end, then closes the
//    device, the events and the thread handle. The thread handle stays with
//    the link (the thread only clears m_bThreadActive when it ends) so that
//    it can be waited for and closed. The destructor closes a running link.
//  - Writes use a small pool of requests, each with its own event and
//    9-byte report. A write still pending after its 30 ms wait keeps its
//    slot (report and request stay untouched) until it completes; the next
//    write takes a free slot. When every slot is still pending the
//    controller has stopped taking reports: the pending writes are
//    cancelled and this report is not sent.
#pragma once
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "framework/Handle.h"
#include "panel/link/ByteQueue.h"

// The main dialog's window, set before the link is opened; the read thread
// posts WM_HIDLINK_DATA to it.
extern HWND g_hMainWnd;

class CHidLink {
public:
    static constexpr int kReportSize = 9;        // report id + 8 payload bytes
    static constexpr int kMaxPayload = 8;
    static constexpr int kReadSize = 1024;
    static constexpr int kProductBytes = 32;
    static constexpr int kWriteSlots = 4;
    static constexpr DWORD kWriteWaitMs = 30;
    static constexpr DWORD kIdleReadSleepMs = 100;
    static constexpr DWORD kCloseWaitMs = 2000;
    static constexpr uint16_t kVendorId = 0x04D8;
    static constexpr uint16_t kProductId = 0x010A;

    CHidLink();
    ~CHidLink();
    CHidLink(const CHidLink&) = delete;
    CHidLink& operator=(const CHidLink&) = delete;

    // Opens the controller interface and starts the read thread. Only while
    // the link is not running.
    bool Open(const char* label);
    // Stops the link (see above). Does nothing when it is not open.
    void Close();
    // One output report of n (1..8) payload bytes; 0 without sending when the
    // link is not running or n is out of range, otherwise 1.
    int WriteReport(const uint8_t* payload, int n);
    // One read (read thread only): the non-zero bytes of up to 1024 read,
    // in order, into `out`; their number.
    int ReadReport(uint8_t* out);

    bool IsRunning() const { return m_bRunning.load() != 0; }
    const char* Port() const { return m_strPort.c_str(); }
    const char* Product() const { return m_szProduct.data(); }
    CByteQueue& Queue() { return m_rxQueue; }

private:
    struct WriteSlot {
        OVERLAPPED request{};
        fx::UniqueHandle event;
        std::array<uint8_t, kReportSize> report{};
        bool pending = false;
    };

    static DWORD WINAPI HidReadThread(LPVOID param);
    static fx::UniqueHandle FindControllerInterface();
    WriteSlot* FreeWriteSlot();
    void CancelPendingWrites(DWORD waitMs);
    bool WaitForReadThread(DWORD limitMs);

    fx::UniqueHandle m_hDevice;
    std::string m_strPort;
    std::atomic<int> m_bRunning{0};
    OVERLAPPED m_readRequest{};
    fx::UniqueHandle m_readEvent;
    std::array<WriteSlot, kWriteSlots> m_writeSlots{};
    fx::UniqueHandle m_hThread;
    std::atomic<int> m_bThreadActive{0};
    CByteQueue m_rxQueue;
    std::array<char, kProductBytes + 1> m_szProduct{};
    std::array<uint8_t, kReadSize> m_readBuffer{};   // ReadReport's raw read
    std::array<uint8_t, kReadSize> m_threadBuffer{}; // the thread's data bytes
};
