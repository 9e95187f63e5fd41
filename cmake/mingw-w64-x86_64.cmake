# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix thread model, which
# GoogleTest and Qt need); programs run under Wine through wine-run.sh. A Qt for Windows is
# found through CMAKE_PREFIX_PATH; its tools (moc, rcc, uic) come from the host's Qt.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-base.cmake)
# Libraries and packages are searched only below these roots, never on the host; the folders of
# CMAKE_PREFIX_PATH count as roots of their own.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
# Debian's host Qt (qt6-base-dev) keeps its CMake files in the multiarch folder.
if(NOT DEFINED QT_HOST_PATH AND EXISTS /usr/lib/qt6/libexec/moc)
  set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the cross build runs")
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE multiarch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(multiarch AND EXISTS /usr/lib/${multiarch}/cmake/Qt6HostInfo)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${multiarch}/cmake CACHE PATH "The host Qt's CMake files")
  endif()
endif()
