; The per-user installer of Stempelix for Windows: the program folder under
; %LOCALAPPDATA%\Programs\Stempelix, an entry in the Start menu and in "Senden an", the Explorer
; verb "Zeit ändern mit Stempelix" on files and folders, and an uninstaller listed in "Apps".
; Nothing needs administrator rights; everything lies in the user's own profile and HKCU.
; makensis -INPUTCHARSET UTF8 -DVERSION=1.5 -DSTAGE=<installed folder> -DFILES=<uninstall list>
;          -DICON=<stempelix.ico> -DOUTFILE=<setup.exe> Stempelix.nsi
; A 64-bit installer for the 64-bit program: it runs where the program does, and under a Wine
; without 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Stempelix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Stempelix"
!define VERB "Zeit ändern mit Stempelix"

Name "${PRODUCT} ${VERSION}"
Caption "${PRODUCT} ${VERSION} installieren"
UninstallCaption "${PRODUCT} ${VERSION} entfernen"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Stempelix"
ShowInstDetails nevershow
ShowUninstDetails nevershow
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} ${VERSION} installieren"
VIAddVersionKey /LANG=1031 "CompanyName" "Stempelix-Entwickler"
VIAddVersionKey /LANG=1031 "LegalCopyright" "© 2026 Stempelix-Entwickler, GNU GPL 3 oder neuer"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The verb passes one name; Explorer starts one process for each selected file, and each hands
; its name to the window that runs already.
!macro WriteVerb ROOT
  WriteRegStr HKCU "Software\Classes\${ROOT}\shell\Stempelix" "" "${VERB}"
  WriteRegStr HKCU "Software\Classes\${ROOT}\shell\Stempelix" "MUIVerb" "${VERB}"
  WriteRegStr HKCU "Software\Classes\${ROOT}\shell\Stempelix" "Icon" "$INSTDIR\Stempelix.exe,0"
  WriteRegStr HKCU "Software\Classes\${ROOT}\shell\Stempelix\command" "" '"$INSTDIR\Stempelix.exe" "%1"'
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Stempelix.lnk" "$INSTDIR\Stempelix.exe" "" "$INSTDIR\Stempelix.exe" 0
  ; "Senden an" passes every selected name on one command line.
  CreateShortcut "$SENDTO\Stempelix.lnk" "$INSTDIR\Stempelix.exe" "" "$INSTDIR\Stempelix.exe" 0
  !insertmacro WriteVerb "*"
  !insertmacro WriteVerb "Directory"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Stempelix-Entwickler"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Stempelix.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Only what the installer put there is removed: a folder chosen by the user may hold more.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Stempelix.lnk"
  Delete "$SENDTO\Stempelix.lnk"
  DeleteRegKey HKCU "Software\Classes\*\shell\Stempelix"
  DeleteRegKey HKCU "Software\Classes\Directory\shell\Stempelix"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !include "${FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
