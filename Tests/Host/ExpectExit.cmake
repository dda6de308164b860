# Runs coursereel-host on a project (and a scenario or an option) and checks its exit code and that
# its output matches a regular expression:
#   cmake -DHOST=... -DPROJECT=... [-DSCENARIO=...] -DEXIT=2 -DREGEX=... [-DHOST_COMMAND=play -DNO_DISPLAY=ON]
#         -P ExpectExit.cmake
if(NOT HOST_COMMAND)
	set(HOST_COMMAND run)
endif()
if(NO_DISPLAY)
	# As on a machine without a screen.
	unset(ENV{DISPLAY})
	unset(ENV{WAYLAND_DISPLAY})
	unset(ENV{SDL_VIDEODRIVER})
endif()
set(Arguments ${HOST_COMMAND} ${PROJECT})
if(SCENARIO)
	list(APPEND Arguments ${SCENARIO})
endif()
list(APPEND Arguments --quiet)
execute_process(COMMAND ${HOST} ${Arguments} RESULT_VARIABLE Code OUTPUT_VARIABLE Out ERROR_VARIABLE Err)
message("${Out}${Err}")
if(NOT "${Code}" STREQUAL "${EXIT}")
	message(FATAL_ERROR "coursereel-host exited with ${Code}, expected ${EXIT}")
endif()
if(NOT "${Out}${Err}" MATCHES "${REGEX}")
	message(FATAL_ERROR "the output does not match: ${REGEX}")
endif()
