# The Windows program's folder: Stempelix.exe with its help, the Qt DLLs and plugins it loads and
# the mingw-w64 runtime, all beside it; CPack packs the folder into stempelix-<version>-win64.zip.
get_target_property(qt_core_dll Qt6::Core LOCATION)
get_filename_component(qt_bin_dir ${qt_core_dll} DIRECTORY)
get_filename_component(qt_plugin_dir ${qt_bin_dir}/../plugins ABSOLUTE)
foreach(module Core Gui Widgets)
  get_target_property(dll Qt6::${module} LOCATION)
  install(FILES ${dll} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
# Qt looks for its plugins in these folders beside the program.
install(FILES ${qt_plugin_dir}/platforms/qwindows.dll DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(DIRECTORY ${qt_plugin_dir}/styles/ DESTINATION ${CMAKE_INSTALL_BINDIR}/styles FILES_MATCHING PATTERN "*.dll")
install(FILES ${STEMPELIX_MINGW_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian ships the runtime DLLs with their debugging symbols (libstdc++ alone is 23 MB so).
if(CMAKE_STRIP)
  foreach(dll IN LISTS STEMPELIX_MINGW_RUNTIME_DLLS)
    get_filename_component(name ${dll} NAME)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")")
  endforeach()
endif()
# Qt's own German texts (standard buttons, context menus of edits) from Debian's
# qt6-translations-l10n: the program looks for them in translations/ beside itself, in the build
# tree as in the zip.
find_file(STEMPELIX_QT_GERMAN qtbase_de.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(STEMPELIX_QT_GERMAN)
  file(COPY ${STEMPELIX_QT_GERMAN} DESTINATION ${CMAKE_BINARY_DIR}/translations)
  install(FILES ${STEMPELIX_QT_GERMAN} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)
else()
  message(WARNING "qtbase_de.qm not found (Debian: qt6-translations-l10n): Qt's texts stay English")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME stempelix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Stempelix-Entwickler")
set(CPACK_PACKAGE_FILE_NAME stempelix-${PROJECT_VERSION}-win64)
# The zip holds one folder of the same name, so that unpacking it puts nothing loose.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The per-user installer beside the zip (NSIS, Debian's nsis): cmake --build . --target installer
add_custom_target(installer
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DVERSION=${PROJECT_VERSION} -DOUTFILE=${CMAKE_BINARY_DIR}/stempelix-${PROJECT_VERSION}-setup.exe
          -P ${PROJECT_SOURCE_DIR}/packaging/windows/MakeInstaller.cmake
  DEPENDS Stempelix
  COMMENT "Building stempelix-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
