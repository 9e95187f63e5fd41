# A mingw-w64 build links the compiler's runtime. With Qt (shared DLLs built against the shared
# runtime) the program takes the same DLLs, so that one C++ library serves the whole process; the
# platform layer alone is linked statically. The DLLs found here are installed beside the program,
# and a cross build's emulator (Wine) finds them and Qt's DLLs through STEMPELIX_WINE_DLL_DIRS.
if(NOT STEMPELIX_GUI)
  add_link_options(-static)
  return()
endif()

set(STEMPELIX_MINGW_RUNTIME_DLLS "")
get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    # A MinGW installation on Windows keeps them beside the compiler.
    set(found ${compiler_dir}/${dll})
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "The mingw-w64 runtime DLL ${dll} was not found")
  endif()
  list(APPEND STEMPELIX_MINGW_RUNTIME_DLLS ${found})
endforeach()

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  get_target_property(qt_core_dll Qt6::Core LOCATION)
  get_filename_component(qt_bin_dir ${qt_core_dll} DIRECTORY)
  set(dll_dirs ${qt_bin_dir})
  foreach(dll IN LISTS STEMPELIX_MINGW_RUNTIME_DLLS)
    get_filename_component(dir ${dll} DIRECTORY)
    list(APPEND dll_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dll_dirs)
  string(REPLACE ";" ":" dll_dirs "${dll_dirs}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env "STEMPELIX_WINE_DLL_DIRS=${dll_dirs}"
      ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
