# The help of each platform from the one source: every block lands in its own platform's help
# only, no marker is left, and the help beside the built program is its platform's.
#   cmake -DSOURCE_DIR=... -DWORK=... -DBUILT=<help beside the program> -DPLATFORM=<its platform> -P
cmake_minimum_required(VERSION 3.21)
include(${SOURCE_DIR}/cmake/PlatformHelp.cmake)
file(MAKE_DIRECTORY ${WORK})

# A source with a block of each kind, between shared lines and at the very end.
file(WRITE ${WORK}/probe.HLP "eins\n<!-- nur Linux -->\nL1\nL2\n<!-- Ende -->\nzwei\n<!-- nur Windows -->\nW1\n<!-- Ende -->\n")
stempelix_platform_help(Linux ${WORK}/probe.HLP ${WORK}/probe-linux.HLP)
stempelix_platform_help(Windows ${WORK}/probe.HLP ${WORK}/probe-windows.HLP)
file(READ ${WORK}/probe-linux.HLP linux)
file(READ ${WORK}/probe-windows.HLP windows)
if(NOT linux STREQUAL "eins\nL1\nL2\nzwei\n" OR NOT windows STREQUAL "eins\nzwei\nW1\n")
  message(FATAL_ERROR "blocks chosen wrongly:\n[${linux}]\n[${windows}]")
endif()

# The program's own help: what each platform's build can do, and nothing of the other's.
set(only_Linux "Laufwerke unter Linux" "In Dolphin" "<tt>chattr</tt>" "eine Pipe")
set(only_Windows "<b>Explorer.</b>" "Senden an" "nur\nStempelix unter Linux"
                 "<tt>TZ</tt>")
foreach(platform Linux Windows)
  stempelix_platform_help(${platform} ${SOURCE_DIR}/app/Stempelix.HLP ${WORK}/${platform}.HLP)
  file(READ ${WORK}/${platform}.HLP help)
  if(help MATCHES "<!-- nur |<!-- Ende -->")
    message(FATAL_ERROR "${platform}: a block marker is left in the help")
  endif()
  foreach(owner Linux Windows)
    foreach(phrase IN LISTS only_${owner})
      string(FIND "${help}" "${phrase}" at)
      if(owner STREQUAL platform AND at EQUAL -1)
        message(FATAL_ERROR "${platform}: the help lacks \"${phrase}\"")
      elseif(NOT owner STREQUAL platform AND NOT at EQUAL -1)
        message(FATAL_ERROR "${platform}: the help says \"${phrase}\", which only ${owner} has")
      endif()
    endforeach()
  endforeach()
endforeach()

file(READ ${BUILT} built)
file(READ ${WORK}/${PLATFORM}.HLP expected)
if(NOT built STREQUAL expected)
  message(FATAL_ERROR "the help beside the program is not the ${PLATFORM} help")
endif()
