// hid.dll of the simulated controller: the HID class functions the panel's
// link uses, answered for the named pipes that stand for the interfaces.
#include <windows.h>
extern "C" {
#include <hidsdi.h>
}

#include <string>

#include "SimInterfaces.h"
#include "standin/CounterBlock.h"

#define HID_EXPORT extern "C" __declspec(dllexport)

namespace {

// {4D1E55B2-F16F-11CF-88CB-001111000030}
constexpr GUID kHidInterfaceClass = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// The name the file system gives an open handle (for a pipe: "\" and the
// pipe name), narrowed to ASCII; empty when the handle has none.
std::string HandleName(HANDLE handle) {
    union {
        FILE_NAME_INFO info;
        char raw[sizeof(FILE_NAME_INFO) + 1024 * sizeof(WCHAR)];
    } buffer;
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, &buffer, sizeof buffer)) return {};
    const DWORD count = buffer.info.FileNameLength / sizeof(WCHAR);
    if (count > 1024) return {};
    std::string name;
    name.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const WCHAR c = buffer.info.FileName[i];
        name += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    }
    return name;
}

// A HID interface hands over one input report per read. A pipe opened by
// CreateFileA reads in byte mode, which would join queued reports; switch
// the handle to message reads (the panel asks for the attributes before it
// reads anything).
void ReadOneReportPerRead(HANDLE handle) {
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(handle, &mode, nullptr, nullptr);
}

}  // namespace

HID_EXPORT void WINAPI HidD_GetHidGuid(LPGUID guid) {
    if (guid) *guid = kHidInterfaceClass;
}

HID_EXPORT BOOLEAN WINAPI HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes) {
    sim::Count(&sim::CounterBlock::attributeQueries);
    if (!attributes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    if (!sim::ParseHidIds(HandleName(device), vendor, product)) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    ReadOneReportPerRead(device);
    attributes->Size = sizeof(HIDD_ATTRIBUTES);
    attributes->VendorID = vendor;
    attributes->ProductID = product;
    attributes->VersionNumber = 0x0100;
    return TRUE;
}

// The interface's product string in UTF-16 with its terminator. A buffer
// too small for both is refused, as the HID class driver does.
HID_EXPORT BOOLEAN WINAPI HidD_GetProductString(HANDLE device, PVOID buffer, ULONG length) {
    sim::Count(&sim::CounterBlock::productQueries);
    const sim::SimInterface* iface = sim::FindInterfaceByName(HandleName(device));
    if (!iface) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    const std::string product = iface->product;
    const ULONG needed = static_cast<ULONG>((product.size() + 1) * sizeof(WCHAR));
    if (!buffer || length < needed) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    ReadOneReportPerRead(device);
    auto* out = static_cast<WCHAR*>(buffer);
    for (std::size_t i = 0; i < product.size(); ++i) out[i] = static_cast<WCHAR>(product[i]);
    out[product.size()] = 0;
    return TRUE;
}
