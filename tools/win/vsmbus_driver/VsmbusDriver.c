/* A stand-in for the SMBus access driver, for the tests only (never
 * shipped): a kernel driver that creates the device "\\.\vsmbus" and
 * completes opens and closes. Built with VSMBUS_NO_DEVICE it starts but
 * creates no device, like a driver whose device failed to come up. */
#include <ntddk.h>

#ifndef VSMBUS_NO_DEVICE
static UNICODE_STRING g_linkName;

static NTSTATUS NTAPI CompleteRequest(PDEVICE_OBJECT device, PIRP irp) {
    (void)device;
    irp->IoStatus.Status = STATUS_SUCCESS;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_SUCCESS;
}
#endif

static VOID NTAPI Unload(PDRIVER_OBJECT driver) {
#ifndef VSMBUS_NO_DEVICE
    IoDeleteSymbolicLink(&g_linkName);
    if (driver->DeviceObject) IoDeleteDevice(driver->DeviceObject);
#else
    (void)driver;
#endif
}

NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath) {
    (void)registryPath;
    driver->DriverUnload = Unload;
#ifndef VSMBUS_NO_DEVICE
    UNICODE_STRING deviceName;
    PDEVICE_OBJECT device;
    NTSTATUS status;
    RtlInitUnicodeString(&deviceName, L"\\Device\\vsmbus");
    RtlInitUnicodeString(&g_linkName, L"\\DosDevices\\vsmbus");
    status = IoCreateDevice(driver, 0, &deviceName, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
    if (!NT_SUCCESS(status)) return status;
    status = IoCreateSymbolicLink(&g_linkName, &deviceName);
    if (!NT_SUCCESS(status)) {
        IoDeleteDevice(device);
        return status;
    }
    driver->MajorFunction[IRP_MJ_CREATE] = CompleteRequest;
    driver->MajorFunction[IRP_MJ_CLEANUP] = CompleteRequest;
    driver->MajorFunction[IRP_MJ_CLOSE] = CompleteRequest;
#endif
    return STATUS_SUCCESS;
}
