// Resource ids of the "Display Setting" dialog.
#pragma once

#define IDD_DISPLAY_SETTING 166
#define IDC_MODE_FIRST 1069  // check boxes 1069..1086, one per resolution
#define IDC_MODE_LAST 1086
#define IDC_COLOR_QUALITY 1087
