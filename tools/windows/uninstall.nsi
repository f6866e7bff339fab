; uninstall.exe, which the installer puts into the installation's folder. It carries Tolvane's
; uninstaller (made from installer.nsi) and starts it with its own command line in the form the
; uninstaller reads: the folder after "_?=" goes last and unquoted, also when it came quoted
; ("_?=C:\Program Files\Tolvane" in quotes is how PowerShell, Wine and other programs pass an
; argument with blanks), which the uninstaller alone would take for no folder at all.
;   uninstall.exe [/S] _?=<folder>  waits for the uninstaller, which works on <folder>, and ends
;                                   with its exit code (3 when it could not be started)
;   uninstall.exe [/S]              the uninstaller goes on from a new folder ~nsu<n>.tmp in the
;                                   temporary folder, which it removes when it is done, so that it
;                                   can remove this program and its folder; this one ends at once
; tools/windows/build-windows.sh calls makensis with VERSION, OUTFILE, ICON and UNINSTALLER (the
; uninstaller to carry).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
SilentInstall silent

!include "LogicLib.nsh"
!include "FileFunc.nsh"

Name "Tolvane ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tolvane"
VIAddVersionKey "CompanyName" "The Tolvane developers"
VIAddVersionKey "FileDescription" "Tolvane ${VERSION} Uninstall"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT License"

!define EXIT_NOT_STARTED 3

Section
  ${GetParameters} $R0
  ; $R1: the folder after the last "_?=", to the end, or to the closing quote when "_?=" opens a
  ; quoted argument; $R2: the other arguments.
  StrCpy $R1 ""
  StrCpy $R2 $R0
  StrLen $R3 $R0
  IntOp $R4 $R3 - 3
  ${DoWhile} $R4 >= 0
    StrCpy $R5 $R0 3 $R4
    ${IfThen} $R5 == "_?=" ${|} ${Break} ${|}
    IntOp $R4 $R4 - 1
  ${Loop}
  ${If} $R4 >= 0
    IntOp $R5 $R4 + 3
    StrCpy $R1 $R0 "" $R5
    StrCpy $R2 $R0 $R4
    StrCpy $R6 $R2 1 -1
    ${If} $R6 == '"'
      StrCpy $R2 $R2 -1
      StrCpy $R3 0
      ${Do}
        StrCpy $R6 $R1 1 $R3
        ${IfThen} $R6 == "" ${|} ${Break} ${|}
        ${If} $R6 == '"'
          IntOp $R5 $R3 + 1
          StrCpy $R6 $R1 "" $R5
          StrCpy $R2 "$R2$R6"
          StrCpy $R1 $R1 $R3
          ${Break}
        ${EndIf}
        IntOp $R3 $R3 + 1
      ${Loop}
    ${EndIf}
  ${EndIf}

  ${If} $R1 != ""
    InitPluginsDir
    SetOutPath $PLUGINSDIR
    File "/oname=Un.exe" "${UNINSTALLER}"
    SetOutPath $TEMP
    ClearErrors
    ExecWait '"$PLUGINSDIR\Un.exe" $R2 _?=$R1' $R3
    ${If} ${Errors}
      SetErrorLevel ${EXIT_NOT_STARTED}
    ${Else}
      SetErrorLevel $R3
    ${EndIf}
    Return
  ${EndIf}

  StrCpy $R3 1
  ${DoWhile} ${FileExists} "$TEMP\~nsu$R3.tmp"
    IntOp $R3 $R3 + 1
  ${Loop}
  StrCpy $R4 "$TEMP\~nsu$R3.tmp"
  SetOutPath $R4
  File "/oname=Un.exe" "${UNINSTALLER}"
  SetOutPath $TEMP
  ClearErrors
  Exec '"$R4\Un.exe" $R2 _?=$EXEDIR'
  ${If} ${Errors}
    SetErrorLevel ${EXIT_NOT_STARTED}
  ${EndIf}
SectionEnd
