; The Windows installer of Tolvane and its uninstaller. tools/windows/build-windows.sh calls makensis with
;   VERSION  the program's version          STAGE  the portable folder to install
;   OUTFILE  the setup program to write      FILES  the folder with the generated file lists
;   ICON     tolvane.ico                     SIZE_KB  the installed size
; first with UNINSTALLER_OUT, to write the uninstaller there (and a setup program without Tolvane's
; files, which is not used), then, once uninstall.nsi has made FILES\uninstall.exe around that
; uninstaller, without it: the setup program, which installs that uninstall.exe.
; Silent use: Tolvane-<version>-win64-setup.exe /S [/DESKTOP] [/D=C:\Some\Folder] (/D last, without
; quotes). Exit codes of the installer: 0 installed, 1 cancelled, 2 Tolvane is running, 3 the earlier
; installation could not be removed, 4 no folder to install into (or a file of the user's has the
; name of one of Tolvane's), 5 a file could not be written. Of the uninstaller, when waited for
; (uninstall.exe /S _?=<folder>, the folder quoted or not): 0 removed, 1 cancelled, 2 Tolvane is
; running, 3 some files could not be removed (the uninstaller and the entry stay for another try).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
; A file that cannot be written stops the installation (Retry or Cancel), never skipped: skipping
; would leave old and new files mixed.
AllowSkipFiles off

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"
!include "nsDialogs.nsh"
; The macros UNINSTALL_FILES, UNINSTALL_FOLDERS and PRESENT_FILE, written from the portable folder.
!include "${FILES}\uninstall-files.nsh"

!define PRODUCT "Tolvane"
!define PUBLISHER "The Tolvane developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane"
; The mutex that tolvane.exe holds while it runs (calculator/running_marker.cpp), in this session's
; namespace; SYNCHRONIZE is enough to open it.
!define RUNNING_MUTEX "Local\Tolvane.Running"
!define SYNCHRONIZE 0x00100000
; How long a silent run waits for a running Tolvane to end, in seconds.
!define SILENT_WAIT 10

!define EXIT_RUNNING 2
!define EXIT_EARLIER 3
!define EXIT_FOLDER 4
!define EXIT_FILES 5
!define UNEXIT_FILES 3

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the earlier installation is; the folder page shows that folder.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

; The folder of the earlier installation (from its uninstall entry, with its uninstaller there), or "".
Var OldDir
; The folder the user chose (the folder page's field, or /D=), for the messages about it.
Var Chosen
; 1 when a desktop shortcut is wanted, and the check box that asks for it on the folder page.
Var WantDesktop
Var DesktopCheck

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tolvane.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FolderPageShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!ifdef UNINSTALLER_OUT
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; makensis hands the uninstaller it has made to this command.
!uninstfinalize 'cp "%1" "${UNINSTALLER_OUT}"'
!endif

!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

LangString Running ${LANG_RUSSIAN} "Tolvane запущен. Закройте его и нажмите «Повтор»."
LangString Running ${LANG_ENGLISH} "Tolvane is running. Close it and press Retry."
LangString RunningSilent ${LANG_RUSSIAN} "Tolvane запущен; ничего не изменено."
LangString RunningSilent ${LANG_ENGLISH} "Tolvane is running; nothing was changed."
LangString Elsewhere ${LANG_RUSSIAN} "Tolvane уже установлен в папку «$OldDir». Перед установкой в «$INSTDIR» он будет удалён оттуда (ваши файлы в той папке останутся)."
LangString Elsewhere ${LANG_ENGLISH} "Tolvane is already installed in $\"$OldDir$\". It will be removed from there before it is installed in $\"$INSTDIR$\" (your own files in that folder stay)."
LangString Removing ${LANG_RUSSIAN} "Удаление прежней установки из «$OldDir»"
LangString Removing ${LANG_ENGLISH} "Removing the earlier installation from $\"$OldDir$\""
LangString EarlierFailed ${LANG_RUSSIAN} "Не удалось удалить прежнюю установку Tolvane из папки «$OldDir» (код $R0). Tolvane не установлен."
LangString EarlierFailed ${LANG_ENGLISH} "The earlier installation of Tolvane in $\"$OldDir$\" could not be removed (code $R0). Tolvane was not installed."
LangString Subfolder ${LANG_RUSSIAN} "Папка «$Chosen» не пуста. Чтобы не задеть лежащие в ней файлы, Tolvane будет установлен в папку «$INSTDIR» внутри неё."
LangString Subfolder ${LANG_ENGLISH} "The folder $\"$Chosen$\" is not empty. So that the files in it are left alone, Tolvane will be installed in the folder $\"$INSTDIR$\" inside it."
LangString NoFolder ${LANG_RUSSIAN} "Папка «$Chosen» не пуста, и папка «$Chosen\${PRODUCT}» тоже. Выберите пустую папку или папку, в которой уже установлен Tolvane."
LangString NoFolder ${LANG_ENGLISH} "The folder $\"$Chosen$\" is not empty, and neither is $\"$Chosen\${PRODUCT}$\". Choose an empty folder or the folder where Tolvane is installed."
LangString Undecided ${LANG_RUSSIAN} "Папка «$INSTDIR» не пуста, и Tolvane в ней не установлен. Чтобы не задеть лежащие в ней файлы, Tolvane не установлен; ничего не изменено."
LangString Undecided ${LANG_ENGLISH} "The folder $\"$INSTDIR$\" is not empty and Tolvane is not installed there. So that its files are left alone, Tolvane was not installed; nothing was changed."
LangString Present ${LANG_RUSSIAN} "Файл «$R0» — не из Tolvane, но называется так же, как один из его файлов. Чтобы не затереть его, Tolvane не установлен: перенесите этот файл и запустите установку ещё раз."
LangString Present ${LANG_ENGLISH} "The file $\"$R0$\" is not Tolvane's but has the name of one of its files. So that it is not overwritten, Tolvane was not installed: move that file away and run the installer again."
LangString DesktopLabel ${LANG_RUSSIAN} "Создать значок на рабочем столе"
LangString DesktopLabel ${LANG_ENGLISH} "Create a desktop shortcut"
LangString Comments ${LANG_RUSSIAN} "Матричный калькулятор"
LangString Comments ${LANG_ENGLISH} "Matrix calculator"
LangString FilesLeft ${LANG_RUSSIAN} "Некоторые файлы Tolvane в папке «$INSTDIR» не удалось удалить: они открыты другой программой. Закройте её и запустите удаление ещё раз."
LangString FilesLeft ${LANG_ENGLISH} "Some of Tolvane's files in $\"$INSTDIR$\" could not be removed: another program has them open. Close it and uninstall again."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "MIT License"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "Разработчики Tolvane"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "Лицензия MIT"

; --- Shared by the installer and the uninstaller ------------------------------------------------
!macro SHARED un
; Waits until no Tolvane runs in this session. $R0 is 0 then, or 1 when one still runs: the user
; pressed Cancel, or a silent run waited SILENT_WAIT seconds in vain.
Function ${un}WaitUntilClosed
  StrCpy $R2 0
  again:
    ; A mutex that exists but may not be opened (ERROR_ACCESS_DENIED) is a running Tolvane too.
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p.R0 ?e'
    Pop $R3
    ${If} $R0 = 0
    ${AndIf} $R3 != 5
      Return
    ${EndIf}
    ${If} $R0 != 0
      System::Call 'kernel32::CloseHandle(p R0)'
    ${EndIf}
    StrCpy $R0 1
    ${If} ${Silent}
      ${If} $R2 < ${SILENT_WAIT}
        Sleep 1000
        IntOp $R2 $R2 + 1
        Goto again
      ${EndIf}
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDRETRY again
FunctionEnd
!macroend
!insertmacro SHARED ""
!ifdef UNINSTALLER_OUT
!insertmacro SHARED "un."
!endif

; --- The installer ------------------------------------------------------------------------------
; $R0 is 1 when the folder $R1 is missing or empty, else 0.
Function IsEmptyFolder
  StrCpy $R0 1
  ClearErrors
  FindFirst $R3 $R4 "$R1\*"
  again:
    StrCmp $R4 "" done
    StrCmp $R4 "." next
    StrCmp $R4 ".." next
    StrCpy $R0 0
    Goto done
  next:
    FindNext $R3 $R4
    Goto again
  done:
  FindClose $R3
  ClearErrors
FunctionEnd

Function .onInit
  SetRegView 64
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  ReadRegStr $OldDir HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $OldDir != ""
  ${AndIfNot} ${FileExists} "$OldDir\uninstall.exe"
    StrCpy $OldDir ""
  ${EndIf}
  ; An upgrade keeps the earlier choice of a desktop shortcut; /DESKTOP asks for one.
  ReadRegDWORD $WantDesktop HKLM "${UNINSTALL_KEY}" "DesktopShortcut"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    StrCpy $WantDesktop 1
  ${EndIf}
  ${If} $WantDesktop != 1
    StrCpy $WantDesktop 0
  ${EndIf}
  ${If} ${Silent}
    StrCpy $Chosen $INSTDIR
    StrCpy $R1 $INSTDIR
    Call DecideFolder
    ${If} $R0 = 2
      MessageBox MB_ICONSTOP "$(NoFolder)" /SD IDOK
      SetErrorLevel ${EXIT_FOLDER}
      Abort
    ${EndIf}
    StrCpy $INSTDIR $R1
  ${EndIf}
FunctionEnd

; Where the files of a chosen folder $R1 go, the same for the folder page and a silent run; it only
; looks, it changes nothing and says nothing. The folder of the earlier installation, or an empty (or
; new) folder, is taken as it is. Any other folder keeps its files: Tolvane goes into a Tolvane folder
; inside it (which is where the earlier installation is when the user chose the folder above it), or,
; when that one holds other files too, the choice is refused. On return $R0 is
;   0  install into $R1, the folder as chosen
;   1  install into $R1, now the Tolvane folder inside the chosen one
;   2  refused ($R1 as chosen)
; It uses $R3 to $R5 too.
Function DecideFolder
  ${If} $OldDir != ""
  ${AndIf} $R1 == $OldDir
    StrCpy $R0 0
    Return
  ${EndIf}
  Call IsEmptyFolder
  ${If} $R0 = 1
    StrCpy $R0 0
    Return
  ${EndIf}
  ${If} $OldDir != ""
  ${AndIf} "$R1\${PRODUCT}" == $OldDir
    StrCpy $R1 "$R1\${PRODUCT}"
    StrCpy $R0 1
    Return
  ${EndIf}
  StrCpy $R5 $R1
  StrCpy $R1 "$R1\${PRODUCT}"
  Call IsEmptyFolder
  ${If} $R0 = 1
    Return
  ${EndIf}
  StrCpy $R1 $R5
  StrCpy $R0 2
FunctionEnd

; The check box for the desktop shortcut, as wide as the folder's group box, in the free space above it
; (below it are the lines on disk space).
Function FolderPageShow
  FindWindow $R0 "#32770" "" $HWNDPARENT
  GetDlgItem $R1 $R0 1020
  GetDlgItem $R2 $R0 1019
  System::Call '*(i, i, i, i) p.R3'
  System::Call 'user32::GetWindowRect(p R1, p R3)'
  System::Call 'user32::MapWindowPoints(p 0, p R0, p R3, i 2)'
  System::Call '*$R3(i.R4, i.R5, i.R6, i.R7)'
  System::Call 'user32::GetWindowRect(p R2, p R3)'
  System::Call '*$R3(i, i.R8, i, i.R9)'
  System::Free $R3
  IntOp $R6 $R6 - $R4
  IntOp $R9 $R9 - $R8
  IntOp $R5 $R5 - $R9
  IntOp $R5 $R5 - $R9
  System::Call 'user32::CreateWindowExW(i 0, w "BUTTON", w "$(DesktopLabel)", \
    i ${WS_CHILD}|${WS_VISIBLE}|${WS_TABSTOP}|${BS_AUTOCHECKBOX}, \
    i R4, i R5, i R6, i R9, p R0, p 1200, p 0, p 0) p.R1'
  StrCpy $DesktopCheck $R1
  SendMessage $R0 ${WM_GETFONT} 0 0 $R2
  SendMessage $DesktopCheck ${WM_SETFONT} $R2 1
  ${If} $WantDesktop = 1
    SendMessage $DesktopCheck ${BM_SETCHECK} ${BST_CHECKED} 0
  ${EndIf}
FunctionEnd

; Every question and refusal comes here, before the installation begins and so before the earlier
; installation is touched. Cancel or a refusal keeps the page with the folder the user chose.
Function FolderPageLeave
  SendMessage $DesktopCheck ${BM_GETCHECK} 0 0 $WantDesktop
  StrCpy $Chosen $INSTDIR
  StrCpy $R1 $INSTDIR
  Call DecideFolder
  ${If} $R0 = 2
    MessageBox MB_ICONSTOP "$(NoFolder)"
    Abort
  ${EndIf}
  StrCpy $INSTDIR $R1
  ${If} $R0 = 1
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(Subfolder)" IDOK subfolder_ok
    StrCpy $INSTDIR $Chosen
    Abort
    subfolder_ok:
  ${EndIf}
  ${If} $OldDir != ""
  ${AndIf} $INSTDIR != $OldDir
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(Elsewhere)" IDOK elsewhere_ok
    StrCpy $INSTDIR $Chosen
    Abort
    elsewhere_ok:
  ${EndIf}
  Call WaitUntilClosed
  ${If} $R0 = 1
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${EndIf}
  ; Once this function has returned, the page takes $INSTDIR from its folder field again, so the
  ; field must name the folder decided here.
  FindWindow $R0 "#32770" "" $HWNDPARENT
  GetDlgItem $R0 $R0 1019
  SendMessage $R0 ${WM_SETTEXT} 0 "STR:$INSTDIR"
FunctionEnd

; Removes the earlier installation with its own uninstaller, waiting for it: a copy run from the
; temporary folder with _?= works on the installation's folder and ends when it is done, so it can
; remove the uninstaller there and the folder too.
Function RemoveEarlier
  ${If} $OldDir == ""
    Return
  ${EndIf}
  DetailPrint "$(Removing)"
  InitPluginsDir
  ClearErrors
  CopyFiles /SILENT "$OldDir\uninstall.exe" "$PLUGINSDIR\earlier-uninstall.exe"
  StrCpy $R0 "-"
  ${IfNot} ${Errors}
    ExecWait '"$PLUGINSDIR\earlier-uninstall.exe" /S _?=$OldDir' $R0
  ${EndIf}
  Delete "$PLUGINSDIR\earlier-uninstall.exe"
  ${If} $R0 != 0
    MessageBox MB_ICONSTOP "$(EarlierFailed)" /SD IDOK
    DetailPrint "$(EarlierFailed)"
    SetErrorLevel ${EXIT_EARLIER}
    Abort
  ${EndIf}
FunctionEnd

Section "Tolvane" SecMain
  SectionIn RO
  SetShellVarContext all
  Call WaitUntilClosed
  ${If} $R0 = 1
    DetailPrint "$(RunningSilent)"
    SetErrorLevel ${EXIT_RUNNING}
    Abort
  ${EndIf}
  ; The folder was decided before the installation began; should it not be one to install into as
  ; it is, nothing is removed and nothing written.
  StrCpy $R1 $INSTDIR
  Call DecideFolder
  ${If} $R0 != 0
    MessageBox MB_ICONSTOP "$(Undecided)" /SD IDOK
    DetailPrint "$(Undecided)"
    SetErrorLevel ${EXIT_FOLDER}
    Abort
  ${EndIf}
  Call RemoveEarlier
  ; The earlier installation's files are gone now: a file with the name of one of Tolvane's that is
  ; still there is the user's, and stays so.
  !insertmacro PRESENT_FILE
  ${If} $R0 != ""
    MessageBox MB_ICONSTOP "$(Present)" /SD IDOK
    DetailPrint "$(Present)"
    SetErrorLevel ${EXIT_FOLDER}
    Abort
  ${EndIf}

  SetErrorLevel ${EXIT_FILES}
  SetOutPath "$INSTDIR"
!ifdef UNINSTALLER_OUT
  WriteUninstaller "$INSTDIR\uninstall.exe"
!else
  !include "${FILES}\install-files.nsh"
  File "/oname=uninstall.exe" "${FILES}\uninstall.exe"
!endif
  SetErrorLevel 0

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tolvane.exe" "" "$INSTDIR\tolvane.exe" 0
  ${If} $WantDesktop = 1
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\tolvane.exe" "" "$INSTDIR\tolvane.exe" 0
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "$(Comments)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Readme" "$INSTDIR\README.txt"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tolvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "DesktopShortcut" $WantDesktop
  ; The installed size in KiB, for the list of programs.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; --- The uninstaller ----------------------------------------------------------------------------
; uninstall.exe in the installation's folder carries it and starts it (uninstall.nsi).
!ifdef UNINSTALLER_OUT
Function un.onInit
  SetRegView 64
FunctionEnd

; Started without _?=, uninstall.exe starts the uninstaller from a new folder ~nsu<n>.tmp in the
; temporary folder, which Windows cannot remove while the uninstaller runs. A hidden command interpreter
; removes both a moment after the uninstaller has ended (rmdir only removes the folder when it is empty).
Function un.RemoveTemporaryCopy
  ${GetFileName} $EXEDIR $R0
  StrCpy $R0 $R0 4
  ${If} $R0 == "~nsu"
  ${AndIf} $EXEDIR != $INSTDIR
    SetOutPath $TEMP
    ExecShell "" "$SYSDIR\cmd.exe" '/c ping -n 3 127.0.0.1 >nul & del /f /q "$EXEPATH" & rmdir "$EXEDIR"' SW_HIDE
  ${EndIf}
FunctionEnd

Function un.onUninstSuccess
  Call un.RemoveTemporaryCopy
FunctionEnd

Function un.onUninstFailed
  Call un.RemoveTemporaryCopy
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.WaitUntilClosed
  ${If} $R0 = 1
    DetailPrint "$(RunningSilent)"
    SetErrorLevel ${EXIT_RUNNING}
    Abort
  ${EndIf}
  ; Exactly the files that were installed. When one cannot be removed, the uninstaller, the entry
  ; and the shortcuts stay, so that the uninstall can be run again.
  ClearErrors
  !insertmacro UNINSTALL_FILES
  ${If} ${Errors}
    MessageBox MB_ICONSTOP "$(FilesLeft)" /SD IDOK
    DetailPrint "$(FilesLeft)"
    SetErrorLevel ${UNEXIT_FILES}
    Abort
  ${EndIf}
  ; The folders once empty: whatever else the user keeps there stays, and with it its folder.
  !insertmacro UNINSTALL_FOLDERS
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The entry and the shortcuts, unless they are another installation's: an entry for another folder
  ; that still has its uninstaller belongs to that one.
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == $INSTDIR
  ${OrIf} $R1 == ""
  ${OrIfNot} ${FileExists} "$R1\uninstall.exe"
    ReadRegDWORD $R2 HKLM "${UNINSTALL_KEY}" "DesktopShortcut"
    ${If} $R2 = 1
      Delete "$DESKTOP\${PRODUCT}.lnk"
    ${EndIf}
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  ClearErrors
  SetErrorLevel 0
SectionEnd
!endif
