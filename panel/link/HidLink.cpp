#include "panel/link/HidLink.h"

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

#include <cstring>
#include <vector>

#include "common/SuiteWindows.h"
#include "framework/Handle.h"
#include "panel/link/HidStrings.h"
#include "panel/link/LinkErrors.h"

namespace {

constexpr int kReportSize = 9;  // report id + 8 payload bytes
constexpr int kReadSize = 1024;
constexpr int kWriteSlots = 4;
constexpr DWORD kWriteWaitMs = 30;
constexpr DWORD kIdleReadWaitMs = 100;  // after a read that brought nothing
constexpr DWORD kCloseWaitMs = 2000;
constexpr DWORD kWriteCancelWaitMs = 100;

fx::UniqueHandle NewManualResetEvent() {
    return fx::UniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
}

// A SetupDi device-information list, destroyed with the object.
class DeviceInfoList {
public:
    explicit DeviceInfoList(HDEVINFO list) : list_(list) {}
    ~DeviceInfoList() {
        if (valid()) SetupDiDestroyDeviceInfoList(list_);
    }
    DeviceInfoList(const DeviceInfoList&) = delete;
    DeviceInfoList& operator=(const DeviceInfoList&) = delete;
    bool valid() const { return list_ != INVALID_HANDLE_VALUE; }
    HDEVINFO get() const { return list_; }

private:
    HDEVINFO list_;
};

fx::UniqueHandle FindControllerInterface() {
    GUID hidGuid{};
    HidD_GetHidGuid(&hidGuid);
    const DeviceInfoList list(
        SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!list.valid()) return {};

    std::vector<uint8_t> detailStorage;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA iface{};
        iface.cbSize = sizeof iface;
        if (!SetupDiEnumDeviceInterfaces(list.get(), nullptr, &hidGuid, index, &iface)) break;

        DWORD size = 0;
        SetupDiGetDeviceInterfaceDetailA(list.get(), &iface, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) continue;
        detailStorage.assign(size + 1, 0);  // +1: the path is terminated even if cut
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detailStorage.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (!SetupDiGetDeviceInterfaceDetailA(list.get(), &iface, detail, size, nullptr, nullptr))
            continue;

        fx::UniqueHandle device(CreateFileA(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        if (!device) continue;
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (HidD_GetAttributes(device.get(), &attributes) && attributes.VendorID == CHidLink::kVendorId &&
            attributes.ProductID == CHidLink::kProductId &&
            ctrl::IsControllerInterfacePath(detail->DevicePath))
            return device;
        // Any other interface: its handle closes here.
    }
    return {};
}

}  // namespace

// What an open link holds. The read thread uses the read request and its
// buffers; the UI thread uses the write slots.
struct CHidLink::Device {
    struct WriteSlot {
        OVERLAPPED request{};
        fx::UniqueHandle event;
        std::array<uint8_t, kReportSize> report{};
        bool pending = false;
    };

    fx::UniqueHandle handle;
    fx::UniqueHandle stopEvent;
    fx::UniqueHandle readEvent;
    OVERLAPPED readRequest{};
    std::array<uint8_t, kReadSize> readBuffer{};
    std::array<uint8_t, kReadSize> data{};  // the non-zero bytes of one read
    std::array<WriteSlot, kWriteSlots> writeSlots{};
    fx::UniqueHandle thread;
    HWND notifyWindow = nullptr;
    CByteQueue* queue = nullptr;

    bool Stopping() const { return WaitForSingleObject(stopEvent.get(), 0) == WAIT_OBJECT_0; }
    // One read: the number of data bytes now in `data`, kStopped once
    // stopped, kDeviceGone when the read failed because the device is not
    // there any more.
    static constexpr int kStopped = -1;
    static constexpr int kDeviceGone = -2;
    int ReadOnce();
    static DWORD WINAPI ReadThread(LPVOID param);

    WriteSlot* FreeWriteSlot();
    // Cancels the writes this thread left pending and waits up to `waitMs`
    // for each; true when none is pending any more.
    bool CancelPendingWrites(DWORD waitMs);
};

int CHidLink::Device::ReadOnce() {
    readBuffer.fill(0);
    readRequest = OVERLAPPED{};
    readRequest.hEvent = readEvent.get();
    if (!ReadFile(handle.get(), readBuffer.data(), kReadSize, nullptr, &readRequest)) {
        const DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) return ctrl::ReadErrorMeansDeviceGone(error) ? kDeviceGone : 0;
        const HANDLE waits[] = {stopEvent.get(), readEvent.get()};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
            // Stopping: this thread's own read is cancelled and waited for,
            // so nothing writes into the buffer once the thread has ended.
            CancelIo(handle.get());
            DWORD ignored = 0;
            GetOverlappedResult(handle.get(), &readRequest, &ignored, TRUE);
            return kStopped;
        }
    }
    // A cancelled or failed read returns nothing; a completed one is scanned
    // whole, whatever its byte count (zero bytes are filler).
    DWORD transferred = 0;
    if (!GetOverlappedResult(handle.get(), &readRequest, &transferred, FALSE)) {
        const DWORD error = GetLastError();
        if (error != ERROR_MORE_DATA) return ctrl::ReadErrorMeansDeviceGone(error) ? kDeviceGone : 0;
    }
    int n = 0;
    for (uint8_t b : readBuffer)
        if (b != 0) data[n++] = b;
    return n;
}

DWORD WINAPI CHidLink::Device::ReadThread(LPVOID param) {
    auto* device = static_cast<Device*>(param);
    while (!device->Stopping()) {
        const int n = device->ReadOnce();
        if (n == kStopped) break;
        if (n == kDeviceGone) {
            // The panel closes the link and looks for the controller again.
            if (!device->Stopping())
                PostMessageA(device->notifyWindow, WM_HIDLINK_DATA, ctrl::kLinkGoneNotice, 0);
            break;
        }
        if (n == 0) {
            WaitForSingleObject(device->stopEvent.get(), kIdleReadWaitMs);
            continue;
        }
        // Whole chunk or nothing (the queue refuses it when free <= n); the
        // panel is told in both cases.
        device->queue->PutAll(device->data.data(), n);
        PostMessageA(device->notifyWindow, WM_HIDLINK_DATA, 0, 0);
    }
    return 0;
}

CHidLink::Device::WriteSlot* CHidLink::Device::FreeWriteSlot() {
    for (WriteSlot& slot : writeSlots) {
        if (slot.pending && WaitForSingleObject(slot.event.get(), 0) == WAIT_OBJECT_0)
            slot.pending = false;
        if (!slot.pending) return &slot;
    }
    return nullptr;
}

bool CHidLink::Device::CancelPendingWrites(DWORD waitMs) {
    // Writes are issued on this thread only, so this cancels exactly them.
    if (handle) CancelIo(handle.get());
    bool nonePending = true;
    for (WriteSlot& slot : writeSlots) {
        if (!slot.pending) continue;
        if (waitMs > 0 && WaitForSingleObject(slot.event.get(), waitMs) == WAIT_OBJECT_0)
            slot.pending = false;
        nonePending = nonePending && !slot.pending;
    }
    return nonePending;
}

CHidLink::CHidLink() = default;

CHidLink::~CHidLink() { Close(); }

bool CHidLink::IsRunning() const { return device_ != nullptr; }

const char* CHidLink::Product() const { return product_.data(); }

bool CHidLink::Open(void* notifyWindow) {
    if (device_) return false;

    // Everything is built in the new record and kept only on success: a
    // failed attempt closes what it created. The events are made only once
    // the controller is found, so the attempts repeated while it is absent
    // create none.
    auto device = std::make_unique<Device>();
    device->handle = FindControllerInterface();
    if (!device->handle) return false;
    device->stopEvent = NewManualResetEvent();
    device->readEvent = NewManualResetEvent();
    if (!device->stopEvent || !device->readEvent) return false;
    for (Device::WriteSlot& slot : device->writeSlots) {
        slot.event = NewManualResetEvent();
        if (!slot.event) return false;
    }

    std::array<uint8_t, kProductBytes> raw{};
    HidD_GetProductString(device->handle.get(), raw.data(), kProductBytes);
    ctrl::NarrowProductString(raw.data(), kProductBytes, product_.data(),
                              static_cast<int>(product_.size()));

    device->notifyWindow = static_cast<HWND>(notifyWindow);
    device->queue = &queue_;
    HANDLE thread = CreateThread(nullptr, 0, Device::ReadThread, device.get(), 0, nullptr);
    if (thread == nullptr) return false;
    device->thread.reset(thread);
    device_ = std::move(device);
    return true;
}

void CHidLink::Close() {
    if (!device_) return;
    Device& device = *device_;
    SetEvent(device.stopEvent.get());
    if (WaitForSingleObject(device.thread.get(), kCloseWaitMs) != WAIT_OBJECT_0) {
        // A read that does not come back after its own cancel: the device
        // handle stays open under it (a closed handle could be reused by the
        // next file opened, and the read would land there), and the record
        // stays with the thread. The link goes with the program, so it is
        // not waited for without end.
        device_.release();
        return;
    }
    const bool writesDone = device.CancelPendingWrites(kWriteCancelWaitMs);
    device.handle.reset();
    if (!writesDone && !device.CancelPendingWrites(kWriteCancelWaitMs)) {
        // The system may still complete a write into its slot: the record
        // stays allocated rather than be reused.
        device_.release();
        return;
    }
    device_.reset();
}

int CHidLink::WriteReport(const uint8_t* payload, int n) {
    if (!device_ || payload == nullptr || n < 1 || n > kMaxPayload) return 0;
    Device::WriteSlot* slot = device_->FreeWriteSlot();
    if (slot == nullptr) {
        // Every earlier report is still waiting: the controller takes none.
        device_->CancelPendingWrites(0);
        return 0;
    }
    slot->report.fill(0);
    std::memcpy(slot->report.data() + 1, payload, n);
    HANDLE event = slot->event.get();
    slot->request = OVERLAPPED{};
    slot->request.hEvent = event;
    if (!WriteFile(device_->handle.get(), slot->report.data(), kReportSize, nullptr, &slot->request) &&
        GetLastError() == ERROR_IO_PENDING && WaitForSingleObject(event, kWriteWaitMs) != WAIT_OBJECT_0) {
        slot->pending = true;  // report and request stay untouched until it ends
    }
    return 1;
}
