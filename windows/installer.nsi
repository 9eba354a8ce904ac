; The Windows installer: picturelist.exe into Program Files (the 64-bit build on 64-bit Windows,
; the 32-bit one elsewhere), an entry in the Start menu, an uninstaller, and an entry in Windows'
; list of installed programs. `setup.exe /S` installs and `uninstall.exe /S` removes silently.
;
; The uninstaller runs where it is installed (the entry's commands give it _?=), so that its exit
; status is the uninstallation's: 0 when everything is removed, 2 when it refused because the
; program is running (after a message, unless /S), and nothing was removed. It leaves nothing
; behind: its own file and the folder go last, removed by a short script once it has ended.
;
;   makensis -DVERSION=1.0.0 -DBUILD=build/windows windows/installer.nsi
;
; BUILD is the folder that holds picturelist-i686.exe and picturelist-x86_64.exe; the installer is
; written there as picturelist-setup.exe.
Unicode true

!ifndef VERSION | BUILD
  !error "give the version and the folder of the executables: -DVERSION=... -DBUILD=..."
!endif

!define PRODUCT "picturelist"
!define PUBLISHER "picturelist maintainers"
!define COPYRIGHT "Copyright (c) 2026 picturelist developers"
; The class of the program's main window, by which a running program is found.
!define WINDOW_CLASS "PicturelistForm"
; What the uninstaller's exit status is when it removed nothing.
!define REFUSED 2
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh

Name "${PRODUCT}"
OutFile "${BUILD}/${PRODUCT}-setup.exe"
; Program Files is the machine's: the installer asks for an administrator.
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "picturelist.ico"
!define MUI_UNICON "picturelist.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages speak the system's language: Simplified Chinese on a Chinese system, English elsewhere.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString ProgramRunning ${LANG_SIMPCHINESE} "${PRODUCT} 正在运行。请先关闭它，再点“重试”继续卸载；点“取消”则不卸载。"
LangString ProgramRunning ${LANG_ENGLISH} "${PRODUCT} is running. Close it, then choose Retry to go on removing it, or Cancel to keep it."
LangString ProgramInUse ${LANG_SIMPCHINESE} "无法删除 $INSTDIR\${PRODUCT}.exe：它正在被使用。什么都没有卸载。"
LangString ProgramInUse ${LANG_ENGLISH} "$INSTDIR\${PRODUCT}.exe cannot be removed: it is in use. Nothing was removed."

; The 64-bit build goes into the 64-bit Program Files and registers in the 64-bit registry, where
; Windows lists 64-bit programs.
!macro UseTheSystemsView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

Function .onInit
  !insertmacro UseTheSystemsView
  ; A folder given with /D= has been set already; otherwise the system's Program Files.
  ${If} $INSTDIR == ""
    ${If} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "/oname=${PRODUCT}.exe" "${BUILD}/${PRODUCT}-x86_64.exe"
  ${Else}
    File "/oname=${PRODUCT}.exe" "${BUILD}/${PRODUCT}-i686.exe"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; For every user of the machine, as the program is.
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro UseTheSystemsView
  ; A running program keeps its file open: nothing is removed while its window is there.
  ${Do}
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
      Return
    ${EndIf}
    IfSilent refuse
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" IDRETRY +2
    Goto refuse
  ${Loop}
  refuse:
  SetErrorLevel ${REFUSED}
  Quit
FunctionEnd

Section "Uninstall"
  ; The program first: where it cannot be removed (another user's session runs it), nothing is.
  Delete "$INSTDIR\${PRODUCT}.exe"
  ${If} ${FileExists} "$INSTDIR\${PRODUCT}.exe"
    IfSilent +2
    MessageBox MB_OK|MB_ICONSTOP "$(ProgramInUse)"
    SetErrorLevel ${REFUSED}
    Quit
  ${EndIf}
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  ; Out of the folder, which a process working in it would keep; only if empty: nothing the
  ; user put there is removed.
  SetOutPath "$TEMP"
  RMDir "$INSTDIR"
  Call un.RemoveWhatIsRunning
SectionEnd

; A running executable cannot be removed: this one (in the program's folder, or the copy that
; Windows starts from the temporary folder when it is run without _?=) is removed, with its folder
; if that is then empty, by a script of cmd's once it has ended; the script removes itself.
Function un.RemoveWhatIsRunning
  GetTempFileName $0
  Delete $0
  StrCpy $0 "$0.cmd"
  FileOpen $1 $0 w
  FileWrite $1 '@echo off$\r$\n'
  ; Out of the folder it removes, which a process working in it would keep.
  FileWrite $1 'cd /d "%~dp0"$\r$\n'
  FileWrite $1 'for /l %%i in (1,1,30) do ($\r$\n'
  FileWrite $1 '  del /f /q "$EXEPATH" >nul 2>&1$\r$\n'
  FileWrite $1 '  if not exist "$EXEPATH" goto removed$\r$\n'
  FileWrite $1 '  ping -n 2 127.0.0.1 >nul$\r$\n'
  FileWrite $1 ')$\r$\n'
  FileWrite $1 ':removed$\r$\n'
  FileWrite $1 'rmdir "$EXEDIR" >nul 2>&1$\r$\n'
  FileWrite $1 'del /f /q "%~f0"$\r$\n'
  FileClose $1
  ExecShell "" "$SYSDIR\cmd.exe" '/c "$0"' SW_HIDE
FunctionEnd
