# cmake -DSTEP=configure|touch -DSOURCE=<ModuleRules/> -DCOPY=<dir> -DBUILD=<dir> -DGENERATOR=... -DCOMPILER=...
#   -DCOURSEREEL_SOURCE_DIR=<repository> -P ModuleRules.cmake
# configure: copies the project of modules to COPY (so that a test may touch its files) and configures it in BUILD.
# touch: marks COPY's Provider.Build.cs as edited, as an author's save would.
if(STEP STREQUAL "configure")
	file(REMOVE_RECURSE ${COPY} ${BUILD})
	file(COPY ${SOURCE}/ DESTINATION ${COPY})
	execute_process(COMMAND ${CMAKE_COMMAND} -S ${COPY} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
		-DCOURSEREEL_SOURCE_DIR=${COURSEREEL_SOURCE_DIR} RESULT_VARIABLE Result)
	if(NOT Result EQUAL 0)
		message(FATAL_ERROR "configuring ${COPY} failed")
	endif()
elseif(STEP STREQUAL "touch")
	# A second later than the configure step's outputs, whatever the file system's time resolution.
	execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
	file(TOUCH ${COPY}/Provider/Provider.Build.cs)
else()
	message(FATAL_ERROR "STEP is configure or touch, not \"${STEP}\"")
endif()
