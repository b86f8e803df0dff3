#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TAVFN_DIALOG 102
#define IDD_USER_PROGRAM 130

#define IDR_MAINFRAME 128
#define IDI_KEY_Q 129
#define IDI_KEY_FN 130
#define IDI_KEY_E 132
#define IDI_KEY_R 133
#define IDI_KEY_S 136
#define IDI_KEY_H 137
#define IDI_KEY_SPACE 138
#define IDI_OPEN_FOLDER 139
#define IDI_KEY_T 142
#define IDI_KEY_Y 143
#define IDI_KEY_I 144
#define IDI_KEY_P 145
#define IDI_KEY_HANYOUNG 148
#define IDI_WHEEL_UP 149
#define IDI_WHEEL_DOWN 150
#define IDI_KEY_Z 151
#define IDI_KEY_X 152
#define IDI_KEY_C 153
#define IDI_KEY_V 154
#define IDI_KEY_B 155

// Main dialog: slot buttons and their labels.
#define IDC_SLOT_Z 1000
#define IDC_LABEL_Z 1001
#define IDC_SLOT_X 1002
#define IDC_LABEL_X 1003
#define IDC_SLOT_C 1004
#define IDC_LABEL_C 1005
#define IDC_SLOT_V 1006
#define IDC_LABEL_V 1007
#define IDC_SLOT_B 1008
#define IDC_LABEL_B 1009

// "User Program Setting".
#define IDC_FILENAME 1002
#define IDC_PROCESS 1003
#define IDC_OPEN 1004
#define IDC_TEST 1005
#define IDC_TITLE 1006
#define IDC_KEY_ICON 1007

#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif
