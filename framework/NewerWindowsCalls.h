// Calls that Windows XP lacks, resolved at run time with an XP fallback, so
// the programs load there.
#pragma once
#include <windows.h>

namespace fx {

// CancelIoEx where the system has it: cancels `request` (every request when
// nullptr) that any thread issued on `file`. On XP: CancelIo, which cancels
// only the requests the calling thread issued on `file`.
BOOL CancelPendingIo(HANDLE file, OVERLAPPED* request);

}  // namespace fx
