#include "panel/controls/radios/WinAdapterSource.h"

#include <winsock2.h>
#include <windows.h>

#include <iphlpapi.h>

#include <cstring>
#include <memory>

namespace panel {

namespace {
constexpr ULONG kFirstBufferSize = 640;

// A fixed text field of the adapter record, up to its first zero.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
}  // namespace

bool WinAdapterSource::ReadAdapters(std::vector<AdapterAddress>& adapters) {
    adapters.clear();
    ULONG size = kFirstBufferSize;
    // IP_ADAPTER_INFO records hold pointers, so the buffer is allocated with
    // their alignment.
    auto alloc = [](ULONG bytes) {
        return std::unique_ptr<IP_ADAPTER_INFO[]>(
            new (std::nothrow) IP_ADAPTER_INFO[(bytes + sizeof(IP_ADAPTER_INFO) - 1) /
                                               sizeof(IP_ADAPTER_INFO)]);
    };
    std::unique_ptr<IP_ADAPTER_INFO[]> buffer = alloc(size);
    if (!buffer) return false;
    DWORD result = GetAdaptersInfo(buffer.get(), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer = alloc(size);
        if (!buffer) return false;
        result = GetAdaptersInfo(buffer.get(), &size);
    }
    if (result != NO_ERROR) return false;

    for (const IP_ADAPTER_INFO* a = buffer.get();
         a != nullptr && adapters.size() < static_cast<std::size_t>(kAdaptersExamined);
         a = a->Next) {
        AdapterAddress entry;
        entry.description = FieldText(a->Description);
        entry.ipAddress = FieldText(a->IpAddressList.IpAddress.String);
        entry.ipMask = FieldText(a->IpAddressList.IpMask.String);
        adapters.push_back(std::move(entry));
    }
    return true;
}

}  // namespace panel
