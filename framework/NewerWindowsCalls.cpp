#include "framework/NewerWindowsCalls.h"

namespace fx {

BOOL CancelPendingIo(HANDLE file, OVERLAPPED* request) {
    using CancelIoExFn = BOOL(WINAPI*)(HANDLE, LPOVERLAPPED);
    static const CancelIoExFn cancelIoEx = reinterpret_cast<CancelIoExFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CancelIoEx")));
    if (cancelIoEx != nullptr) return cancelIoEx(file, request);
    return CancelIo(file);
}

}  // namespace fx
