; The Windows installer: Pixmond for the current user, without administrator rights.
; scripts/windows-package runs makensis on it with these defines:
;   VERSION   the program's version (2.0.0)
;   STAGE     the folder holding the files to install, as they lie in the portable zip
;   FILES     an include file of File lines, one per file of STAGE
;   REMOVALS  an include file of Delete and RMDir lines for the same files and folders
;   OUTFILE   the installer to write
;   RUNNING_MUTEX  the name of the mutex pixmond.exe holds while it runs
; A 64-bit installer for 64-bit programs (it also runs where no 32-bit layer is installed).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define PRODUCT "Pixmond"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pixmond"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; A per-user program folder, where a user may write without elevation.
InstallDir "$LOCALAPPDATA\Programs\Pixmond"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Pixmond ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Pixmond ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 The Pixmond authors, MIT licence"

!define MUI_ICON "${STAGE}/pixmond.ico"
!define MUI_UNICON "${STAGE}/pixmond.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\pixmond.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; A running program cannot be replaced or removed: the user is asked to close it. When the user
; cancels instead (a silent run always does), the installer or uninstaller stops before any file
; is touched, so the installed copy stays whole, and its exit status is 2.
!macro StopUnlessClosed UN
; The window, wherever it was started from: it holds the mutex RUNNING_MUTEX while it runs.
Function ${UN}WaitUntilWindowClosed
  retry:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    IntPtrCmp $0 0 closed
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Pixmond（pixmond.exe）正在运行。请先关闭它，再点“重试”。" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
FunctionEnd
!macroend
!insertmacro StopUnlessClosed ""
!insertmacro StopUnlessClosed "un."

; The installed command line, which holds no mutex: its file cannot be opened for writing while
; it runs.
Function WaitUntilCommandLineClosed
  IfFileExists "$INSTDIR\pixmond-cli.exe" 0 done
  retry:
    ClearErrors
    FileOpen $0 "$INSTDIR\pixmond-cli.exe" a
    IfErrors 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Pixmond（pixmond-cli.exe）正在运行。请先关闭它，再点“重试”。" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  closed:
    FileClose $0
  done:
FunctionEnd

Section "Pixmond"
  Call WaitUntilWindowClosed
  Call WaitUntilCommandLineClosed
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Pixmond.lnk" "$INSTDIR\pixmond.exe" "" "$INSTDIR\pixmond.exe" 0
  ; The entry in the system's list of programs, for this user.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Pixmond authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pixmond.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there is removed, so a folder the user chose that holds other
; files keeps them.
Section "Uninstall"
  Call un.WaitUntilWindowClosed
  Delete "$SMPROGRAMS\Pixmond.lnk"
  !include "${REMOVALS}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
