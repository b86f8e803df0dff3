// A stand-in iphlpapi.dll for the panel's wireless-LAN link poll: its
// adapter list holds a wired adapter and the SDIO wireless adapter, whose
// address is the first line of "adapter.txt" in the current folder ("0.0.0.0"
// when the file is missing). Two records do not fit the caller's first
// 640-byte buffer, so the list is always asked for twice, as on a machine
// with several adapters. Test double: built into testbin/adapter, loaded
// when Wine's load order for the program says "native,builtin".
#include <winsock2.h>
#include <windows.h>

#include <iphlpapi.h>

#include <cstdio>
#include <cstring>

namespace {

void Copy(char* field, size_t size, const char* text) {
    std::snprintf(field, size, "%s", text);
}

void Fill(IP_ADAPTER_INFO& a, DWORD index, const char* description, const char* address, const char* mask) {
    std::memset(&a, 0, sizeof a);
    a.Index = index;
    a.Type = MIB_IF_TYPE_ETHERNET;
    a.AddressLength = 6;
    a.Address[5] = static_cast<BYTE>(index);
    std::snprintf(a.AdapterName, sizeof a.AdapterName, "{TAV-ADAPTER-%lu}", static_cast<unsigned long>(index));
    Copy(a.Description, sizeof a.Description, description);
    Copy(a.IpAddressList.IpAddress.String, sizeof a.IpAddressList.IpAddress.String, address);
    Copy(a.IpAddressList.IpMask.String, sizeof a.IpAddressList.IpMask.String, mask);
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO info, PULONG size) {
    if (!size) return ERROR_INVALID_PARAMETER;
    const ULONG needed = 2 * sizeof(IP_ADAPTER_INFO);
    if (!info || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    char address[32] = "0.0.0.0";
    if (FILE* f = std::fopen("adapter.txt", "r")) {
        if (std::fgets(address, sizeof address, f)) address[std::strcspn(address, "\r\n ")] = '\0';
        std::fclose(f);
    }
    Fill(info[0], 1, "Wine Ethernet Adapter", "10.0.2.15", "255.255.255.0");
    Fill(info[1], 2, "Marvell sd8686 Wireless LAN SDIO Adapter", address, "255.255.255.0");
    info[0].Next = &info[1];
    info[1].Next = nullptr;
    return ERROR_SUCCESS;
}
