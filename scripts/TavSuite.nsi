; The suite's installer, built by the `installer` target (cmake/TavRelease.cmake)
; from a release folder:
;   makensis -DVERSION=1.4.2.0 -DTARGET=x86|amd64 -DSOURCE_DIR=<release folder>
;            -DOUTFILE=<setup.exe> TavSuite.nsi
;
; The seven programs and the panel's command line TavCtl go into one folder
; under Program Files, which is also the folder the programs work in: they
; name their data files ("TavWin.dat", "TavFn.dat", "TavTimer.dat"), each
; other and the outside tools ("devcon.exe", "ps.bat", "nps.bat") without a
; folder, so all of them must resolve in the panel's current folder, and
; TavFn and TavTimer inherit that folder from the panel.
; The Start-menu entry and the logon entry (a shortcut in the common Startup
; folder) therefore start TavWin.exe in the install folder.
;
; The uninstaller ends the running programs the way the panel's own exit
; does, removes exactly what was installed and leaves the data files, and
; with them the folder.
;
; Silent use: setup.exe /S [/D=folder]   and   uninstall.exe /S

!ifndef VERSION | TARGET | SOURCE_DIR | OUTFILE
  !error "define VERSION, TARGET, SOURCE_DIR and OUTFILE"
!endif

!if "${TARGET}" == "amd64"
  Target amd64-unicode
  !define PROGRAM_FILES "$PROGRAMFILES64"
!else if "${TARGET}" == "x86"
  Target x86-unicode
  !define PROGRAM_FILES "$PROGRAMFILES"
!else
  !error "TARGET is x86 or amd64"
!endif

!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT "Tav utility suite"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TavSuite"
!define MENU_FOLDER "Tav"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "${PROGRAM_FILES}\Tav"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" ""

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Every program of the release, for File and Delete alike.
!macro ForEachProgram OPERATION
  !insertmacro ${OPERATION} TavWin
  !insertmacro ${OPERATION} TavCam
  !insertmacro ${OPERATION} TavTimer
  !insertmacro ${OPERATION} TavFn
  !insertmacro ${OPERATION} TavBat
  !insertmacro ${OPERATION} RudTscCb
  !insertmacro ${OPERATION} TavMsg
  ; The panel's command line. Not put on PATH: scripts and scheduled tasks
  ; name it with its folder, and the installer changes no system setting.
  !insertmacro ${OPERATION} TavCtl
!macroend
!macro InstallProgram NAME
  File "${SOURCE_DIR}/${NAME}.exe"
!macroend
!macro RemoveProgram NAME
  Delete "$INSTDIR\${NAME}.exe"
!macroend

; $0 = NAME when $0 is still "" and a top-level window TITLE exists.
!macro IfWindowRunning TITLE NAME
  ${If} $0 == ""
    FindWindow $1 "" "${TITLE}"
    ${If} $1 <> 0
      StrCpy $0 "${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

; Ending the suite before its files are replaced or removed. Installer and
; uninstaller each need their own copy of a function, hence the macro.
!macro SuiteEndingFunctions UN
  ; Posts message $R1 to the top-level window titled $R0, if there is one,
  ; and waits up to ten seconds for its process to end.
  Function ${UN}EndProgram
    FindWindow $0 "" "$R0"
    StrCmp $0 0 done
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1) i'
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
    System::Call 'user32::PostMessage(p r0, i R1, p 0, p 0) i'
    StrCmp $2 0 done
    System::Call 'kernel32::WaitForSingleObject(p r2, i 10000) i'
    System::Call 'kernel32::CloseHandle(p r2) i'
  done:
  FunctionEnd

  ; $0 = the name of a program of the suite that still runs, or "".
  Function ${UN}RunningProgram
    StrCpy $0 ""
    !insertmacro IfWindowRunning "TavWin" "TavWin"
    !insertmacro IfWindowRunning "RudWin" "TavMsg"
    !insertmacro IfWindowRunning "TavCam" "TavCam"
    !insertmacro IfWindowRunning "TavTimer" "TavTimer"
    !insertmacro IfWindowRunning "TavFn" "TavFn"
    !insertmacro IfWindowRunning "TavBat" "TavBat"
    ${If} $0 == ""
      ; The calibration screen has no title to find it by; its
      ; single-instance mark tells that it runs.
      System::Call 'kernel32::OpenFileMapping(i 4, i 0, t "RudTscCb") p .r1'
      ${If} $1 <> 0
        System::Call 'kernel32::CloseHandle(p r1) i'
        StrCpy $0 "RudTscCb"
      ${EndIf}
    ${EndIf}
  FunctionEnd

  ; The panel first, with the message that ends its message loop: its exit
  ; saves its settings and stops the relay TavMsg. Then the relay (in case it
  ; runs without a panel) and the companions, as the panel closes them. What
  ; still runs afterwards is left to the user: retry, or cancel the whole
  ; (un)installation before anything changed.
  Function ${UN}EndSuite
  again:
    StrCpy $R0 "TavWin"
    StrCpy $R1 ${WM_QUIT}
    Call ${UN}EndProgram
    StrCpy $R0 "RudWin"
    Call ${UN}EndProgram
    StrCpy $R0 "TavTimer"
    Call ${UN}EndProgram
    StrCpy $R0 "TavFn"
    Call ${UN}EndProgram
    StrCpy $R0 "TavBat"
    Call ${UN}EndProgram
    StrCpy $R0 "TavCam"
    StrCpy $R1 ${WM_CLOSE}
    Call ${UN}EndProgram
    Call ${UN}RunningProgram
    StrCmp $0 "" ended
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$0 is still running. Close it, then choose Retry." /SD IDCANCEL IDRETRY again
    Abort "$0 is still running; nothing was changed."
  ended:
  FunctionEnd
!macroend
!insertmacro SuiteEndingFunctions ""
!insertmacro SuiteEndingFunctions "un."

Function .onInit
  !if "${TARGET}" == "amd64"
    SetRegView 64
  !endif
FunctionEnd

Function un.onInit
  !if "${TARGET}" == "amd64"
    SetRegView 64
  !endif
FunctionEnd

Section "Tav utility suite"
  SetShellVarContext all
  Call EndSuite

  SetOutPath "$INSTDIR"
  !insertmacro ForEachProgram InstallProgram
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Both shortcuts take $OUTDIR, the install folder, as their working folder.
  CreateDirectory "$SMPROGRAMS\${MENU_FOLDER}"
  CreateShortcut "$SMPROGRAMS\${MENU_FOLDER}\TavWin.lnk" "$INSTDIR\TavWin.exe"
  CreateShortcut "$SMSTARTUP\TavWin.lnk" "$INSTDIR\TavWin.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\TavWin.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.EndSuite

  Delete "$SMSTARTUP\TavWin.lnk"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\TavWin.lnk"
  RMDir "$SMPROGRAMS\${MENU_FOLDER}"
  !insertmacro ForEachProgram RemoveProgram
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Last, so that its absence tells the uninstallation is over.
  Delete "$INSTDIR\uninstall.exe"
  ; Stays while the user's data files are in it.
  RMDir "$INSTDIR"
SectionEnd
