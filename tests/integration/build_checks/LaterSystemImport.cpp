// Imports a function Windows XP lacks, so the import check can be seen to
// refuse it. Built into a folder of its own; never shipped.
#include <windows.h>

int main() {
    return CancelIoEx(GetCurrentProcess(), nullptr) ? 0 : 1;
}
