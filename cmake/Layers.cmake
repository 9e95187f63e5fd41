# The layers the build enforces: a library shows its users only the headers of its own folder,
# spelled as before ("platform/FileStamp.h"), and its users see further only what it links.
#
# Each library's interface include folder is a folder of its own in the build tree that holds one
# entry named after the library's source folder: a link to that folder. No include path names the
# repository's root, so a folder that includes one it does not link finds no such header.
# Where the build host cannot make links (Windows without the privilege), the entry is a folder
# of forwarding headers, made anew at every configure.
function(stempelix_expose_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(interface ${CMAKE_BINARY_DIR}/layers/${target})
  set(entry ${interface}/${folder})
  file(MAKE_DIRECTORY ${interface})
  if(IS_SYMLINK ${entry})
    file(READ_SYMLINK ${entry} points_to)
    if(NOT points_to STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      file(REMOVE ${entry})
    endif()
  elseif(EXISTS ${entry})
    file(REMOVE_RECURSE ${entry})
  endif()
  if(NOT EXISTS ${entry})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${entry} SYMBOLIC RESULT linked)
    if(NOT linked EQUAL 0)
      file(GLOB_RECURSE headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
           ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
      foreach(header ${headers})
        file(WRITE ${entry}/${header} "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
      endforeach()
    endif()
  endif()
  target_include_directories(${target} PUBLIC ${interface})
endfunction()
