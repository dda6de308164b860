# coursereel_engine_module(NAME Module API MODULE_API [ROOT dir] [DEPENDS modules...] [PRIVATE_LIBS libs...])
#
# Builds one engine module as a shared library named as the engine names it on Linux
# (libUE4Editor-<Module>[-Linux-DebugGame].so) from <ROOT>/Public, Classes and Private. Headers with
# UCLASS/USTRUCT/UENUM go through HeaderTool, which writes X.generated.h and <Module>.gen.cpp into
# the build tree, plus a manifest that later modules read to know this module's types.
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

	set(Reflected "")
	foreach(Header ${Headers})
		file(STRINGS ${Header} Markers REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM)[ \t]*\\(")
		if(Markers)
			list(APPEND Reflected ${Header})
		endif()
	endforeach()
	list(SORT Reflected)

	set(GenDir ${CMAKE_BINARY_DIR}/Generated/${M_NAME})
	set(Manifest ${GenDir}/${M_NAME}.reflection.json)
	set(DepManifests "")
	foreach(Dep ${M_DEPENDS})
		get_property(DepManifest GLOBAL PROPERTY COURSEREEL_MANIFEST_${Dep})
		if(DepManifest)
			list(APPEND DepManifests ${DepManifest})
		endif()
	endforeach()

	if(Reflected)
		if(NOT TARGET HeaderTool)
			message(WARNING "${M_NAME} has reflected headers but HeaderTool is not part of the build: skipped")
			return()
		endif()
		set(Outputs ${GenDir}/${M_NAME}.gen.cpp ${Manifest})
		foreach(Header ${Reflected})
			get_filename_component(Base ${Header} NAME_WE)
			list(APPEND Outputs ${GenDir}/${Base}.generated.h)
		endforeach()
		set(ManifestArgs "")
		foreach(DepManifest ${DepManifests})
			list(APPEND ManifestArgs --manifest ${DepManifest})
		endforeach()
		add_custom_command(
			OUTPUT ${Outputs}
			COMMAND HeaderTool --module ${M_NAME} --package /Script/${M_NAME} --api ${M_API}
				--module-root ${M_ROOT} --out ${GenDir} --manifest-out ${Manifest} ${ManifestArgs} ${Reflected}
			DEPENDS HeaderTool ${Reflected} ${DepManifests}
			COMMENT "HeaderTool ${M_NAME}"
			VERBATIM)
		list(APPEND Sources ${GenDir}/${M_NAME}.gen.cpp)
		set_property(GLOBAL PROPERTY COURSEREEL_MANIFEST_${M_NAME} ${Manifest})
	endif()

	add_library(${M_NAME} SHARED ${Sources})
	set_target_properties(${M_NAME} PROPERTIES OUTPUT_NAME ${M_OUTPUT_NAME})
	target_include_directories(${M_NAME} PUBLIC ${M_ROOT}/Public ${GenDir} PRIVATE ${M_ROOT}/Private)
	if(EXISTS ${M_ROOT}/Classes)
		target_include_directories(${M_NAME} PUBLIC ${M_ROOT}/Classes)
	endif()
	target_compile_definitions(${M_NAME} PUBLIC "${M_API}=__attribute__((visibility(\"default\")))")
	target_link_libraries(${M_NAME} PUBLIC ${M_DEPENDS} PRIVATE ${M_PRIVATE_LIBS})
	# Modules reference each other's generated symbols at load time; report a missing one at link time.
	target_link_options(${M_NAME} PRIVATE ${COURSEREEL_NO_UNDEFINED})
endfunction()
