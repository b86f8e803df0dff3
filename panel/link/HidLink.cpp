#include "panel/link/HidLink.h"

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <cstring>
#include <vector>

#include "common/SuiteWindows.h"
#include "panel/link/HidStrings.h"

HWND g_hMainWnd = nullptr;

namespace {
constexpr DWORD kCloseSliceMs = 50;
constexpr DWORD kWriteCancelWaitMs = 100;

fx::UniqueHandle NewManualResetEvent() {
    return fx::UniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
}
}  // namespace

CHidLink::CHidLink() {
    m_rxQueue.Reset();
    m_strPort.clear();
    m_bRunning.store(0);
}

CHidLink::~CHidLink() {
    Close();
    // The thread may only end after the cancelled read returns; it still uses
    // this object until then.
    if (m_hThread && m_bThreadActive.load() != 0) WaitForSingleObject(m_hThread.get(), INFINITE);
}

fx::UniqueHandle CHidLink::FindControllerInterface() {
    GUID hidGuid{};
    HidD_GetHidGuid(&hidGuid);
    HDEVINFO list = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr,
                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (list == INVALID_HANDLE_VALUE) return {};

    fx::UniqueHandle found;
    std::vector<uint8_t> detailStorage;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA iface{};
        iface.cbSize = sizeof iface;
        if (!SetupDiEnumDeviceInterfaces(list, nullptr, &hidGuid, index, &iface)) break;

        DWORD size = 0;
        SetupDiGetDeviceInterfaceDetailA(list, &iface, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) continue;
        detailStorage.assign(size + 1, 0);  // +1: the path is terminated even if cut
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detailStorage.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (!SetupDiGetDeviceInterfaceDetailA(list, &iface, detail, size, nullptr, nullptr)) continue;

        fx::UniqueHandle device(CreateFileA(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        if (!device) continue;
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (HidD_GetAttributes(device.get(), &attributes) && attributes.VendorID == kVendorId &&
            attributes.ProductID == kProductId && ctrl::IsControllerInterfacePath(detail->DevicePath)) {
            found = std::move(device);
            break;
        }
        // Any other interface: its handle closes here.
    }
    SetupDiDestroyDeviceInfoList(list);
    return found;
}

bool CHidLink::Open(const char* label) {
    if (IsRunning() || m_hThread) return false;

    // Everything is built in locals and kept only on success: a failed
    // attempt closes what it created.
    fx::UniqueHandle readEvent = NewManualResetEvent();
    if (!readEvent) return false;
    std::array<fx::UniqueHandle, kWriteSlots> writeEvents;
    for (auto& e : writeEvents) {
        e = NewManualResetEvent();
        if (!e) return false;
    }
    m_strPort = label != nullptr ? label : "";

    fx::UniqueHandle device = FindControllerInterface();
    if (!device) return false;

    std::array<uint8_t, kProductBytes> raw{};
    HidD_GetProductString(device.get(), raw.data(), kProductBytes);
    ctrl::NarrowProductString(raw.data(), kProductBytes, m_szProduct.data(),
                              static_cast<int>(m_szProduct.size()));

    m_hDevice = std::move(device);
    m_readEvent = std::move(readEvent);
    m_readRequest = OVERLAPPED{};
    m_readRequest.hEvent = m_readEvent.get();
    for (int i = 0; i < kWriteSlots; ++i) {
        WriteSlot& slot = m_writeSlots[i];
        slot.event = std::move(writeEvents[i]);
        slot.request = OVERLAPPED{};
        slot.request.hEvent = slot.event.get();
        slot.pending = false;
    }

    m_bRunning.store(1);
    m_bThreadActive.store(1);
    HANDLE thread = CreateThread(nullptr, 0, HidReadThread, this, 0, nullptr);
    if (thread == nullptr) {
        m_bThreadActive.store(0);
        Close();
        return false;
    }
    m_hThread.reset(thread);
    return true;
}

bool CHidLink::WaitForReadThread(DWORD limitMs) {
    if (!m_hThread) return true;
    for (DWORD waited = 0; m_bThreadActive.load() != 0 && waited < limitMs; waited += kCloseSliceMs) {
        // Cancelling again each slice catches a read issued just after the
        // running flag was cleared.
        if (m_hDevice) CancelIoEx(m_hDevice.get(), nullptr);
        WaitForSingleObject(m_hThread.get(), kCloseSliceMs);
    }
    if (m_bThreadActive.load() != 0) return false;
    WaitForSingleObject(m_hThread.get(), kCloseSliceMs);  // past its last instruction
    m_hThread.reset();
    return true;
}

void CHidLink::Close() {
    m_bRunning.store(0);
    bool threadEnded = WaitForReadThread(kCloseWaitMs);
    CancelPendingWrites(kWriteCancelWaitMs);
    // Closing the device also ends a read that no cancel reached.
    m_hDevice.reset();
    if (!threadEnded) threadEnded = WaitForReadThread(kCloseWaitMs);
    if (!threadEnded) return;  // the events stay with the thread; the destructor waits for it
    m_readEvent.reset();
    m_readRequest.hEvent = nullptr;
    for (WriteSlot& slot : m_writeSlots) {
        if (slot.pending) continue;  // its event may still be signalled by the system
        slot.event.reset();
        slot.request.hEvent = nullptr;
    }
}

CHidLink::WriteSlot* CHidLink::FreeWriteSlot() {
    for (WriteSlot& slot : m_writeSlots) {
        if (slot.pending && WaitForSingleObject(slot.event.get(), 0) == WAIT_OBJECT_0)
            slot.pending = false;
        if (!slot.pending && slot.event) return &slot;
    }
    return nullptr;
}

void CHidLink::CancelPendingWrites(DWORD waitMs) {
    for (WriteSlot& slot : m_writeSlots) {
        if (!slot.pending) continue;
        if (m_hDevice) CancelIoEx(m_hDevice.get(), &slot.request);
        if (waitMs > 0 && WaitForSingleObject(slot.event.get(), waitMs) == WAIT_OBJECT_0)
            slot.pending = false;
    }
}

int CHidLink::WriteReport(const uint8_t* payload, int n) {
    if (!IsRunning() || payload == nullptr || n < 1 || n > kMaxPayload) return 0;
    WriteSlot* slot = FreeWriteSlot();
    if (slot == nullptr) {
        // Every earlier report is still waiting: the controller takes none.
        CancelPendingWrites(0);
        return 0;
    }
    slot->report.fill(0);
    std::memcpy(slot->report.data() + 1, payload, n);
    HANDLE event = slot->event.get();
    slot->request = OVERLAPPED{};
    slot->request.hEvent = event;
    if (!WriteFile(m_hDevice.get(), slot->report.data(), kReportSize, nullptr, &slot->request) &&
        GetLastError() == ERROR_IO_PENDING &&
        WaitForSingleObject(event, kWriteWaitMs) != WAIT_OBJECT_0) {
        slot->pending = true;  // report and request stay untouched until it ends
    }
    return 1;
}

int CHidLink::ReadReport(uint8_t* out) {
    HANDLE device = m_hDevice.get();
    m_readBuffer.fill(0);
    m_readRequest = OVERLAPPED{};
    m_readRequest.hEvent = m_readEvent.get();
    if (!ReadFile(device, m_readBuffer.data(), kReadSize, nullptr, &m_readRequest)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            CancelIo(device);
            return 0;
        }
        const DWORD wait = WaitForSingleObject(m_readRequest.hEvent, INFINITE);
        if (wait != WAIT_OBJECT_0) {
            if (wait == WAIT_TIMEOUT || wait == WAIT_ABANDONED) CancelIo(device);
            return 0;
        }
    }
    // A cancelled or failed read returns nothing; a completed one is scanned
    // whole, whatever its byte count (zero bytes are filler).
    DWORD transferred = 0;
    if (!GetOverlappedResult(device, &m_readRequest, &transferred, FALSE) &&
        GetLastError() != ERROR_MORE_DATA)
        return 0;
    int n = 0;
    for (uint8_t b : m_readBuffer)
        if (b != 0) out[n++] = b;
    return n;
}

DWORD WINAPI CHidLink::HidReadThread(LPVOID param) {
    auto* link = static_cast<CHidLink*>(param);
    while (link->m_bRunning.load() == 1) {
        const int n = link->ReadReport(link->m_threadBuffer.data());
        if (n == 0) {
            Sleep(kIdleReadSleepMs);
            continue;
        }
        // Whole chunk or nothing (the queue refuses it when free <= n); the
        // panel is told in both cases.
        link->m_rxQueue.PutAll(link->m_threadBuffer.data(), n);
        PostMessageA(g_hMainWnd, WM_HIDLINK_DATA, 0, 0);
    }
    link->m_bThreadActive.store(0);
    return 0;
}
