// Resource ids of TavCtl. Free of <windows.h>.
#pragma once

#define IDR_MAINFRAME 128
