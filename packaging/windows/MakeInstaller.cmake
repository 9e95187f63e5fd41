# Builds the installer: installs the program into a staging folder, lists what the uninstaller
# removes (every installed file, then its folders, deepest first) and runs makensis.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -DOUTFILE=... -P MakeInstaller.cmake
cmake_minimum_required(VERSION 3.21)
set(work ${BUILD_DIR}/installer)
set(stage ${work}/stage)
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "installing into ${stage} failed")
endif()

file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/*)
file(GLOB_RECURSE entries RELATIVE ${stage} LIST_DIRECTORIES true ${stage}/*)
set(folders ${entries})
list(REMOVE_ITEM folders ${files})
list(SORT folders ORDER DESCENDING)  # a folder sorts after its parent: deepest first this way
set(size 0)
set(list "")
foreach(f IN LISTS files)
  file(SIZE ${stage}/${f} bytes)
  math(EXPR size "${size} + ${bytes}")
  string(REPLACE "/" "\\" f "${f}")
  string(APPEND list "  Delete \"$INSTDIR\\${f}\"\n")
endforeach()
foreach(d IN LISTS folders)
  string(REPLACE "/" "\\" d "${d}")
  string(APPEND list "  RMDir \"$INSTDIR\\${d}\"\n")
endforeach()
file(WRITE ${work}/files.nsh "${list}")
math(EXPR size_kb "${size} / 1024")

find_program(MAKENSIS makensis REQUIRED)
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DSTAGE=${stage}
                        -DFILES=${work}/files.nsh -DICON=${SOURCE_DIR}/app/pictures/stempelix.ico
                        -DOUTFILE=${OUTFILE} -DSIZE_KB=${size_kb} ${SOURCE_DIR}/packaging/windows/Stempelix.nsi
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "makensis failed")
endif()
