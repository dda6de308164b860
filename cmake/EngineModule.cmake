# coursereel_engine_module(NAME Module API MODULE_API [ROOT dir] [DEPENDS modules...] [PRIVATE_LIBS libs...])
#
# Builds one engine module as a shared library named as the engine names it on Linux
# (libUE4Editor-<Module>[-Linux-DebugGame].so) from <ROOT>/Public, Classes and Private. Its reflected
# headers go through HeaderTool by headertool_generate (EngineBoundary/HeaderTool/HeaderTool.cmake), which
# reads the manifests of the DEPENDS modules for their types.
include(${CMAKE_CURRENT_LIST_DIR}/../EngineBoundary/HeaderTool/HeaderTool.cmake)

function(coursereel_engine_module)
	cmake_parse_arguments(M "" "NAME;API;ROOT;OUTPUT_NAME" "DEPENDS;PRIVATE_LIBS" ${ARGN})
	if(NOT M_ROOT)
		set(M_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
	endif()
	if(NOT M_OUTPUT_NAME)
		set(M_OUTPUT_NAME "UE4Editor-${M_NAME}${COURSEREEL_LIBRARY_SUFFIX}")
	endif()
	file(GLOB_RECURSE Sources CONFIGURE_DEPENDS ${M_ROOT}/Private/*.cpp)
	file(GLOB_RECURSE Headers CONFIGURE_DEPENDS ${M_ROOT}/Public/*.h ${M_ROOT}/Classes/*.h ${M_ROOT}/Private/*.h)

	add_library(${M_NAME} SHARED ${Sources})
	set_target_properties(${M_NAME} PROPERTIES OUTPUT_NAME ${M_OUTPUT_NAME})
	target_include_directories(${M_NAME} PUBLIC ${M_ROOT}/Public PRIVATE ${M_ROOT}/Private)
	if(EXISTS ${M_ROOT}/Classes)
		target_include_directories(${M_NAME} PUBLIC ${M_ROOT}/Classes)
	endif()
	target_compile_definitions(${M_NAME} PUBLIC "${M_API}=__attribute__((visibility(\"default\")))")
	target_link_libraries(${M_NAME} PUBLIC ${M_DEPENDS} PRIVATE ${M_PRIVATE_LIBS})
	# Modules reference each other's generated symbols at load time; report a missing one at link time.
	target_link_options(${M_NAME} PRIVATE ${COURSEREEL_NO_UNDEFINED})
	headertool_generate(${M_NAME} MODULE ${M_NAME} API ${M_API} MODULE_ROOT ${M_ROOT} HEADERS ${Headers}
		DEPENDS_MODULES ${M_DEPENDS})
endfunction()
