// setupapi.dll of the simulated controller: lists the simulated HID
// interfaces (present whether or not the simulator serves them; opening one
// fails while nobody serves it) and their paths. Also answers, with empty
// results, the few device-information calls Wine's user32 may make through
// this DLL once it is loaded.
#define _SETUPAPI_
#include <windows.h>
#include <setupapi.h>

#include <cstddef>
#include <set>

#include "SimInterfaces.h"
#include "standin/CounterBlock.h"

// Answers a caller's walk over simulated devices with handles that are only addresses of small
// heap objects. A list is made by MakeList, its elements are filled in by
// SetupDiEnumDeviceInterfaces, paths are fetched through GetDetail, and
// SetupDiDestroyDeviceInfoList ends the list. The number stored in an element's Reserved field is
// the only link between enumerating it and asking for its path. The exports share one locked set
// of live lists, and the A and W forms differ only in their character type. Failures are reported
// through SetLastError.
#define SETUPAPI_EXPORT extern "C" __declspec(dllexport)

namespace {

// {4D1E55B2-F16F-11CF-88CB-001111000030}
constexpr GUID kHidInterfaceClass = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
// {745A17A0-74D3-11D0-B6FE-00A0C90F57DA}, the HID device setup class.
constexpr GUID kHidDeviceClass = {
    0x745A17A0, 0x74D3, 0x11D0, {0xB6, 0xFE, 0x00, 0xA0, 0xC9, 0x0F, 0x57, 0xDA}};

// One list handed out by SetupDiGetClassDevs.
struct DeviceList {
    // A list with false here is still a real list: it has to be destroyed and enumerates as empty.
    // Set at creation and not changed afterwards, so it is read without the lock.
    bool hidInterfaces;  // holds the simulated HID interfaces
};

// The lists handed out and not destroyed: a handle is trusted only when it
// is one of them.
class LiveLists {
public:
    // Takes ownership of the object, which Remove deletes; its address becomes the handle.
    HDEVINFO Add(DeviceList* list) {
        AcquireSRWLockExclusive(&lock_);
        lists_.insert(list);
        ReleaseSRWLockExclusive(&lock_);
        return reinterpret_cast<HDEVINFO>(list);
    }
    // Compares the handle as a plain pointer value and does not look behind it, so
    // INVALID_HANDLE_VALUE or a destroyed handle is refused without touching memory. The lock
    // covers the lookup alone: a caller must not destroy a list while another call still uses it.
    DeviceList* Find(HDEVINFO handle) {
        auto* list = reinterpret_cast<DeviceList*>(handle);
        AcquireSRWLockShared(&lock_);
        const bool known = lists_.count(list) != 0;
        ReleaseSRWLockShared(&lock_);
        return known ? list : nullptr;
    }
    // The erase under the exclusive lock decides who deletes: when two threads destroy the same
    // handle, one gets true and frees the list, the other gets false.
    bool Remove(HDEVINFO handle) {
        auto* list = reinterpret_cast<DeviceList*>(handle);
        AcquireSRWLockExclusive(&lock_);
        const bool known = lists_.erase(list) != 0;
        ReleaseSRWLockExclusive(&lock_);
        if (known) delete list;
        return known;
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::set<DeviceList*> lists_;
};

// Built on first use; C++ makes that initialisation thread-safe, so exports need no setup call
// before them.
LiveLists& Lists() {
    static LiveLists lists;
    return lists;
}

bool SameGuid(const GUID& a, const GUID& b) { return IsEqualGUID(a, b) != 0; }

// A null enumerator means no filter and counts as a match. Case does not matter: "hid" matches,
// "USB" leaves the list empty.
bool IsHidEnumerator(const char* e) {
    return !e || lstrcmpiA(e, "HID") == 0;
}
bool IsHidEnumerator(const wchar_t* e) {
    return !e || lstrcmpiW(e, L"HID") == 0;
}

HDEVINFO MakeList(const GUID* classGuid, bool hidEnumerator, DWORD flags) {
    // Besides refusing the call, this guards the dereference of classGuid below: past this point
    // it is null only together with DIGCF_ALLCLASSES, which is tested first.
    if (!classGuid && !(flags & DIGCF_ALLCLASSES)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Example: the HID interface class with DIGCF_DEVICEINTERFACE and a null enumerator gives a
    // filled list; the same call without DIGCF_DEVICEINTERFACE succeeds with an empty one.
    // DIGCF_PRESENT has no influence.
    const bool wantsHid = (flags & DIGCF_DEVICEINTERFACE) && hidEnumerator &&
                          ((flags & DIGCF_ALLCLASSES) || SameGuid(*classGuid, kHidInterfaceClass));
    // Counted after the argument check, so a refused call does not upset the balance with
    // listsDestroyed. Empty lists count too, since they also need destroying.
    sim::Count(&sim::CounterBlock::listsCreated);
    return Lists().Add(new DeviceList{wantsHid});
}

// The interface an element of a list stands for (Reserved holds its index
// plus one); nullptr, with the error set, when the arguments are not valid.
const sim::SimInterface* InterfaceOf(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data) {
    if (!Lists().Find(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return nullptr;
    }
    const ULONG_PTR index = data->Reserved;
    // Valid values run from 1 to kInterfaceCount. An element that was zeroed but not filled by the
    // enumeration holds 0 and is refused here.
    if (index < 1 || index > sim::kInterfaceCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return &sim::SimInterfaces()[index - 1];
}

void FillDeviceInfo(PSP_DEVINFO_DATA info, PSP_DEVICE_INTERFACE_DATA data) {
    // The device information is optional: a null pointer or wrong cbSize leaves it unfilled, and
    // the detail call still succeeds.
    if (!info || info->cbSize != sizeof(SP_DEVINFO_DATA)) return;
    info->ClassGuid = kHidDeviceClass;
    info->DevInst = static_cast<DWORD>(data->Reserved);
    info->Reserved = 0;
}

// The two-call protocol of SetupDiGetDeviceInterfaceDetail: the required
// size always, the path only into a buffer whose cbSize is the structure's
// and that is large enough.
template <typename Detail, typename Char>
BOOL GetDetail(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data, Detail* detail, DWORD size,
               PDWORD required, PSP_DEVINFO_DATA info) {
    // Counts every call, failed ones and size queries included: fetching one path by the usual two
    // calls adds 2.
    sim::Count(&sim::CounterBlock::detailQueries);
    const sim::SimInterface* iface = InterfaceOf(handle, data);
    if (!iface) return FALSE;
    const std::string path = sim::InterfacePath(*iface);
    // DevicePath starts at offset 4, after the DWORD cbSize. A path of 50 characters needs 4 + 51
    // = 55 bytes as CHAR and 4 + 51 * 2 = 106 as WCHAR, terminator included.
    const DWORD needed =
        static_cast<DWORD>(offsetof(Detail, DevicePath) + (path.size() + 1) * sizeof(Char));
    if (required) *required = needed;
    if (!detail) {
        // No buffer and size 0 is the ordinary size query, whose expected outcome is this failure
        // with ERROR_INSUFFICIENT_BUFFER. A size without a buffer is a caller's mistake and gets
        // the other error.
        SetLastError(size == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    // The size is tested first so that cbSize is read only from a buffer large enough to hold it.
    // cbSize must be the size of the fixed structure, not of the whole buffer.
    if (size < offsetof(Detail, DevicePath) + sizeof(Char) || detail->cbSize != sizeof(Detail)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    for (std::size_t i = 0; i < path.size(); ++i) detail->DevicePath[i] = static_cast<Char>(path[i]);
    detail->DevicePath[path.size()] = 0;
    FillDeviceInfo(info, data);
    return TRUE;
}

}  // namespace

SETUPAPI_EXPORT HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* classGuid, PCSTR enumerator,
                                                     HWND, DWORD flags) {
    return MakeList(classGuid, IsHidEnumerator(enumerator), flags);
}

SETUPAPI_EXPORT HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* classGuid, PCWSTR enumerator,
                                                     HWND, DWORD flags) {
    return MakeList(classGuid, IsHidEnumerator(enumerator), flags);
}

SETUPAPI_EXPORT WINBOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
    if (!Lists().Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only a list that was really removed counts; destroying a handle twice adds 1.
    sim::Count(&sim::CounterBlock::listsDestroyed);
    return TRUE;
}

SETUPAPI_EXPORT WINBOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA,
                                                           const GUID* interfaceClass, DWORD index,
                                                           PSP_DEVICE_INTERFACE_DATA data) {
    const DeviceList* list = Lists().Find(handle);
    if (!list) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    if (!interfaceClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A list without HID interfaces, another class and an index past the end all give
    // ERROR_NO_MORE_ITEMS, which ends a caller's loop normally instead of looking like a fault.
    if (!list->hidInterfaces || !SameGuid(*interfaceClass, kHidInterfaceClass) ||
        index >= sim::kInterfaceCount) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    data->InterfaceClassGuid = kHidInterfaceClass;
    data->Flags = SPINT_ACTIVE;
    data->Reserved = index + 1;
    return TRUE;
}

SETUPAPI_EXPORT WINBOOL WINAPI SetupDiGetDeviceInterfaceDetailA(
    HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data, PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail,
    DWORD size, PDWORD required, PSP_DEVINFO_DATA info) {
    // Char appears in no parameter, so it cannot be deduced and both template arguments are
    // spelled out.
    return GetDetail<SP_DEVICE_INTERFACE_DETAIL_DATA_A, CHAR>(handle, data, detail, size, required,
                                                              info);
}

SETUPAPI_EXPORT WINBOOL WINAPI SetupDiGetDeviceInterfaceDetailW(
    HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data, PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail,
    DWORD size, PDWORD required, PSP_DEVINFO_DATA info) {
    return GetDetail<SP_DEVICE_INTERFACE_DETAIL_DATA_W, WCHAR>(handle, data, detail, size, required,
                                                               info);
}

// Device-information elements: the lists hold interfaces only.
SETUPAPI_EXPORT WINBOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD, PSP_DEVINFO_DATA) {
    // A live list reports its end at once, whatever the index.
    SetLastError(Lists().Find(handle) ? ERROR_NO_MORE_ITEMS : ERROR_INVALID_HANDLE);
    return FALSE;
}

SETUPAPI_EXPORT WINBOOL WINAPI SetupDiGetDevicePropertyW(HDEVINFO handle, PSP_DEVINFO_DATA,
                                                         const DEVPROPKEY*, DEVPROPTYPE*, PBYTE,
                                                         DWORD, PDWORD, DWORD) {
    SetLastError(Lists().Find(handle) ? ERROR_NOT_FOUND : ERROR_INVALID_HANDLE);
    return FALSE;
}
