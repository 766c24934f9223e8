; The Windows installer, ranovka-setup-VERSION.exe: the editions built in
; this tree and NAVOD.TXT into a folder of programs, the user's reminder
; file into Documents\Ranovka, and the shortcuts that start the newest
; edition in that folder, where it reads DIAR.TXT.
;
; release/installer.cmake writes installer.nsh (the version, the
; editions, the files' places) and runs makensis on this file with
; RV_DEFINES naming it.  Its pages and messages are Czech, the one
; language of the program.
;
; Per user by default, without administrator rights: the programs go to
; %LOCALAPPDATA%\Programs\Ranovka and are registered in HKCU.  For all
; users (/ALLUSERS, or the choice on the second page) they go to Program
; Files and are registered in HKLM; that needs administrator rights, for
; which the installer starts itself again elevated.
;
; DIAR.TXT is the user's own file: the sample is copied only where none
; exists, and nothing here ever writes over it or deletes it.  Each user
; has their own, in their own Documents: an all-users install's shortcuts
; start in %USERPROFILE%\Documents\Ranovka, which the shell expands for
; whoever starts them, and each user's folder and sample are made at
; that user's next logon (Active Setup), for the installing user at once.
;
; Command line: /S silent, /D=FOLDER the programs' folder (last, without
; quotes), /ALLUSERS or /CURRENTUSER, /NOSTARTUP no shortcut in the
; Startup folder (one left by an earlier install is removed).
; The uninstaller takes /S, and /PROFILE, the Active Setup step.

Unicode true
!include "${RV_DEFINES}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define RV_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ranovka"
!define RV_ACTIVE_SETUP "Software\Microsoft\Active Setup\Installed Components\Ranovka"
!define RV_UNINSTALLER "uninstall.exe"
!define RV_USER_FOLDER "Ranovka"
!define RV_ALL_USERS_FOLDER "%USERPROFILE%\Documents\${RV_USER_FOLDER}"

Name "Ranovka"
Caption "Instalace programu Ranovka"
UninstallCaption "Odinstalace programu Ranovka"
OutFile "${RV_OUT_FILE}"
; Elevation is asked for only when an all-users install is chosen.
RequestExecutionLevel user
SetCompressor /SOLID lzma
; The files carry no time of the build: the same sources give the same
; installer.  Installed files are dated when they are installed.
SetDateSave off
ShowInstDetails show
ShowUninstDetails show
BrandingText "Ranovka ${RV_VERSION}"

Var AllUsers      ; 1 for an all-users install, 0 for the current user
Var FolderGiven   ; 1 when /D named the programs' folder
Var ModeGiven     ; 1 when the command line chose the mode
Var RadioAllUsers ; the choice page's "for all users" button
Var DiarFolder    ; the user's reminder folder

!define MUI_ICON "${RV_ICON}"
!define MUI_UNICON "${RV_ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Instalace programu Ranovka ${RV_VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Ranovka ukazuje každý den dva biblické texty, jeden ze Starého \
a jeden z Nového zákona, a po nich vaše připomínky ze souboru DIAR.TXT.$\r$\n$\r$\n\
Instalace vloží programy do počítače a do nabídky Start zástupce Ranovka, Upravit \
připomínky a Návod.  Připomínky budou ve složce Dokumenty\Ranovka; soubor DIAR.TXT, \
který tam už máte, zůstane, jak je.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\NAVOD.TXT"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Zobrazit návod"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

VIProductVersion "${RV_VERSION4}"
VIFileVersion "${RV_VERSION4}"
VIAddVersionKey /LANG=${LANG_CZECH} "CompanyName" "${RV_COMPANY}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileDescription" "Instalace programu Ranovka"
VIAddVersionKey /LANG=${LANG_CZECH} "FileVersion" "${RV_VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "InternalName" "Ranovka – instalace"
VIAddVersionKey /LANG=${LANG_CZECH} "LegalCopyright" "${RV_COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_CZECH} "OriginalFilename" "${RV_OUT_NAME}"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductName" "Ranovka"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductVersion" "${RV_VERSION}"

; --- What is installed ---------------------------------------------------

; Makes the reminder folder and puts the sample DIAR.TXT there when there
; is none.  IfFileExists also holds for a folder named DIAR.TXT, which is
; left as it is too.  The uninstaller carries the sample as well, for
; the Active Setup step.
!macro RV_MAKE_DIAR UN
Function ${UN}MakeDiar
  ExpandEnvStrings $R0 $DiarFolder
  CreateDirectory $R0
  ${IfNot} ${FileExists} "$R0\DIAR.TXT"
    SetOutPath $R0
    SetOverwrite off
    File "${RV_FILES}\DIAR.TXT"
    SetOverwrite on
  ${EndIf}
FunctionEnd
!macroend
!insertmacro RV_MAKE_DIAR ""
!insertmacro RV_MAKE_DIAR "un."

Section "Ranovka" SecMain
  SectionIn RO
  SetOutPath $INSTDIR
  !insertmacro RV_INSTALL_EDITIONS
  File "${RV_FILES}\NAVOD.TXT"
  WriteUninstaller "$INSTDIR\${RV_UNINSTALLER}"

  Call MakeDiar

  ; The working folder of a shortcut is $OUTDIR when it is made.  In an
  ; all-users install it names %USERPROFILE%, which must stay as it is
  ; written, so it is set without SetOutPath, which would make a folder.
  CreateDirectory "$SMPROGRAMS\Ranovka"
  StrCpy $OUTDIR $DiarFolder
  CreateShortcut "$SMPROGRAMS\Ranovka\Ranovka.lnk" "$INSTDIR\${RV_NEWEST}" "" \
    "$INSTDIR\${RV_NEWEST}" 0 SW_SHOWNORMAL "" "Denní biblické texty a připomínky"
  CreateShortcut "$SMPROGRAMS\Ranovka\Upravit připomínky.lnk" "$WINDIR\notepad.exe" \
    '"$DiarFolder\DIAR.TXT"' "$WINDIR\notepad.exe" 0 SW_SHOWNORMAL "" \
    "Připomínky ze souboru DIAR.TXT v Poznámkovém bloku"
  StrCpy $OUTDIR $INSTDIR
  CreateShortcut "$SMPROGRAMS\Ranovka\Návod.lnk" "$INSTDIR\NAVOD.TXT" "" "" 0 \
    SW_SHOWNORMAL "" "Návod k programu Ranovka"

  ${If} $AllUsers == 1
    WriteRegStr HKLM "${RV_ACTIVE_SETUP}" "" "Ranovka"
    ; In place (_?=): the logon waits for it, not for a copy of it.
    WriteRegStr HKLM "${RV_ACTIVE_SETUP}" "StubPath" \
      '"$INSTDIR\${RV_UNINSTALLER}" /PROFILE _?=$INSTDIR'
    WriteRegStr HKLM "${RV_ACTIVE_SETUP}" "Version" "${RV_VERSION_COMMAS}"
  ${EndIf}
  ; "Programy a funkce" lists the install under the key of its mode.
  ${GetSize} $INSTDIR "/S=0K" $R1 $R2 $R3
  !macro RV_REGISTER ROOT
    WriteRegStr ${ROOT} "${RV_KEY}" "DisplayName" "Ranovka"
    WriteRegStr ${ROOT} "${RV_KEY}" "DisplayVersion" "${RV_VERSION}"
    WriteRegStr ${ROOT} "${RV_KEY}" "Publisher" "${RV_COMPANY}"
    WriteRegStr ${ROOT} "${RV_KEY}" "DisplayIcon" "$INSTDIR\${RV_NEWEST},0"
    WriteRegStr ${ROOT} "${RV_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr ${ROOT} "${RV_KEY}" "URLInfoAbout" "${RV_HOME_PAGE}"
    WriteRegStr ${ROOT} "${RV_KEY}" "UninstallString" '"$INSTDIR\${RV_UNINSTALLER}"'
    WriteRegStr ${ROOT} "${RV_KEY}" "QuietUninstallString" '"$INSTDIR\${RV_UNINSTALLER}" /S'
    WriteRegDWORD ${ROOT} "${RV_KEY}" "VersionMajor" ${RV_VERSION_MAJOR}
    WriteRegDWORD ${ROOT} "${RV_KEY}" "VersionMinor" ${RV_VERSION_MINOR}
    WriteRegDWORD ${ROOT} "${RV_KEY}" "NoModify" 1
    WriteRegDWORD ${ROOT} "${RV_KEY}" "NoRepair" 1
    WriteRegDWORD ${ROOT} "${RV_KEY}" "EstimatedSize" $R1
  !macroend
  ${If} $AllUsers == 1
    !insertmacro RV_REGISTER HKLM
  ${Else}
    !insertmacro RV_REGISTER HKCU
  ${EndIf}
SectionEnd

Section "Spouštět po přihlášení" SecStartup
  StrCpy $OUTDIR $DiarFolder
  CreateShortcut "$SMSTARTUP\Ranovka.lnk" "$INSTDIR\${RV_NEWEST}" "" \
    "$INSTDIR\${RV_NEWEST}" 0 SW_SHOWNORMAL "" "Denní biblické texty a připomínky"
SectionEnd

; Without the Startup shortcut chosen, one left by an earlier install goes.
Section "-NoStartup"
  ${IfNot} ${SectionIsSelected} ${SecStartup}
    Delete "$SMSTARTUP\Ranovka.lnk"
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "Programy, návod a zástupci v nabídce Start."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} "Zástupce ve složce Po spuštění: \
    Ranovka ukáže texty dne při každém přihlášení."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; --- The install mode ----------------------------------------------------

; Sets the shell folders ($SMPROGRAMS, $SMSTARTUP) and the reminder
; folder for the mode.
!macro RV_USE_MODE UN
Function ${UN}UseMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $DiarFolder "${RV_ALL_USERS_FOLDER}"
  ${Else}
    SetShellVarContext current
    StrCpy $DiarFolder "$DOCUMENTS\${RV_USER_FOLDER}"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro RV_USE_MODE ""
!insertmacro RV_USE_MODE "un."

; Sets the programs' folder unless /D named it: where an earlier install
; of the same mode put them, or else the mode's usual place.
Function DefaultFolder
  ${If} $FolderGiven == 1
    Return
  ${EndIf}
  ${If} $AllUsers == 1
    ReadRegStr $INSTDIR HKLM "${RV_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$PROGRAMFILES\Ranovka"
    ${EndIf}
  ${Else}
    ReadRegStr $INSTDIR HKCU "${RV_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Ranovka"
    ${EndIf}
  ${EndIf}
FunctionEnd

; "Admin" when this process may write Program Files and HKLM.
!macro RV_IS_ADMIN UN
Function ${UN}IsAdmin
  UserInfo::GetAccountType
FunctionEnd
!macroend
!insertmacro RV_IS_ADMIN ""
!insertmacro RV_IS_ADMIN "un."

Function .onInit
  StrCpy $FolderGiven 0
  ${If} $INSTDIR != ""
    StrCpy $FolderGiven 1
  ${EndIf}
  StrCpy $AllUsers 0
  StrCpy $ModeGiven 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CURRENTUSER" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NOSTARTUP" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecStartup}
  ${EndIf}
  ${If} $AllUsers == 1
    Call IsAdmin
    Pop $R1
    ${If} $R1 != "Admin"
      ; A silent install asks nothing: administrators run it elevated.
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "Instalace pro všechny uživatele potřebuje práva \
          správce počítače.  Spusťte ji jako správce, nebo zvolte instalaci jen pro sebe."
      ${EndIf}
      SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
  ${EndIf}
  Call UseMode
  Call DefaultFolder
FunctionEnd

; The choice of the mode, unless the command line made it.
Function ModePage
  ${If} $ModeGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Způsob instalace" "Pro koho má být Ranovka nainstalována?"
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 30u "Instalace jen pro vás nepotřebuje práva správce.  \
    Instalaci pro všechny uživatele musí potvrdit správce počítače; připomínky má pak \
    každý uživatel ve svých Dokumentech."
  Pop $R0
  ${NSD_CreateRadioButton} 10u 40u -10u 12u "Jen pro mě"
  Pop $R1
  ${NSD_CreateRadioButton} 10u 56u -10u 12u "Pro všechny uživatele tohoto počítače"
  Pop $RadioAllUsers
  ${If} $AllUsers == 1
    ${NSD_Check} $RadioAllUsers
  ${Else}
    ${NSD_Check} $R1
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $RadioAllUsers $R0
  ${If} $R0 == ${BST_CHECKED}
    Call IsAdmin
    Pop $R1
    ${If} $R1 != "Admin"
      ; The installer again, elevated, with the choice made; this one ends.
      ${If} $FolderGiven == 1
        ExecShell "runas" "$EXEPATH" "/ALLUSERS /D=$INSTDIR"
      ${Else}
        ExecShell "runas" "$EXEPATH" "/ALLUSERS"
      ${EndIf}
      Quit
    ${EndIf}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call UseMode
  Call DefaultFolder
FunctionEnd

; --- The uninstaller ------------------------------------------------------

; The mode of the install this uninstaller belongs to: all users when
; HKLM's entry names its folder.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $R0 HKLM "${RV_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PROFILE" $R1
  ${IfNot} ${Errors}
    ; Active Setup, at a user's logon: that user's reminder folder.
    Call un.MakeProfile
    SetErrorLevel 0
    Quit
  ${EndIf}
  ${If} $AllUsers == 1
    Call un.IsAdmin
    Pop $R1
    ${If} $R1 != "Admin"
      ${IfNot} ${Silent}
        ; Again, elevated; this one ends.
        ExecShell "runas" "$INSTDIR\${RV_UNINSTALLER}"
      ${EndIf}
      SetErrorLevel 740
      Quit
    ${EndIf}
  ${EndIf}
  Call un.UseMode
FunctionEnd

; The reminder folder and sample of the user who logs on, after an
; all-users install.
Function un.MakeProfile
  StrCpy $DiarFolder "${RV_ALL_USERS_FOLDER}"
  Call un.MakeDiar
FunctionEnd

; Removes, by name, what the install put in: never the reminder folder,
; never a file that the user put beside the programs.
Section "Uninstall"
  !insertmacro RV_REMOVE_EDITIONS
  Delete "$INSTDIR\NAVOD.TXT"
  Delete "$INSTDIR\${RV_UNINSTALLER}"
  RMDir $INSTDIR

  Delete "$SMPROGRAMS\Ranovka\Ranovka.lnk"
  Delete "$SMPROGRAMS\Ranovka\Upravit připomínky.lnk"
  Delete "$SMPROGRAMS\Ranovka\Návod.lnk"
  RMDir "$SMPROGRAMS\Ranovka"
  Delete "$SMSTARTUP\Ranovka.lnk"

  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${RV_ACTIVE_SETUP}"
    DeleteRegKey HKLM "${RV_KEY}"
  ${Else}
    DeleteRegKey HKCU "${RV_KEY}"
  ${EndIf}
SectionEnd
