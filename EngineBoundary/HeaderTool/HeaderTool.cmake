# headertool_generate(<target>
#     MODULE <Name> MODULE_ROOT <dir> HEADERS <absolute headers...>
#     [PACKAGE </Script/Name>] [API <NAME_API>] [DEPENDS_MODULES <Name>...])
#
# The one build rule for reflection, used by every module: the engine-boundary modules, the plug-in, game
# modules and the test modules. Of HEADERS, those with a reflection marker at the start of a line
# (UCLASS, USTRUCT, UENUM or DECLARE_DYNAMIC_MULTICAST_DELEGATE*) go through HeaderTool before <target>
# compiles. Everything it writes goes to ${CMAKE_BINARY_DIR}/Generated/<Name>: the X.generated.h files
# (that folder joins the target's include path), <Name>.gen.cpp (added to the target's sources) and the
# manifest <Name>.reflection.json, which tells modules generated later about this module's types.
# DEPENDS_MODULES names those earlier modules; one without reflected headers is passed over. HeaderTool
# leaves unchanged outputs untouched, so a stamp file marks the run for the build tool.
include_guard(GLOBAL)

function(headertool_generate Target)
	cmake_parse_arguments(HT "" "MODULE;PACKAGE;API;MODULE_ROOT" "HEADERS;DEPENDS_MODULES" ${ARGN})
	if(NOT HT_MODULE OR NOT HT_MODULE_ROOT)
		message(FATAL_ERROR "headertool_generate(${Target}) needs MODULE and MODULE_ROOT")
	endif()
	if(NOT HT_PACKAGE)
		set(HT_PACKAGE "/Script/${HT_MODULE}")
	endif()
	if(NOT HT_API)
		string(TOUPPER "${HT_MODULE}_API" HT_API)
	endif()
	set(OutDir "${CMAKE_BINARY_DIR}/Generated/${HT_MODULE}")
	target_include_directories(${Target} PUBLIC "${OutDir}")

	set(Reflected "")
	foreach(Header IN LISTS HT_HEADERS)
		file(STRINGS "${Header}" Markers
			REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|DECLARE_DYNAMIC_MULTICAST_DELEGATE[A-Za-z_]*)[ \t]*\\(")
		if(Markers)
			list(APPEND Reflected "${Header}")
		endif()
	endforeach()
	list(SORT Reflected)
	if(NOT Reflected)
		# Known, with nothing to tell the modules after it.
		set_property(GLOBAL PROPERTY "HEADERTOOL_MANIFEST_${HT_MODULE}" "")
		return()
	endif()
	if(NOT TARGET HeaderTool)
		message(FATAL_ERROR "headertool_generate(${Target}): ${HT_MODULE} has reflected headers, but the build has no HeaderTool")
	endif()

	set(Manifest "${OutDir}/${HT_MODULE}.reflection.json")
	set(GenCpp "${OutDir}/${HT_MODULE}.gen.cpp")
	set(Stamp "${OutDir}/${HT_MODULE}.headertool.stamp")
	set(Byproducts "${GenCpp}" "${Manifest}")
	foreach(Header IN LISTS Reflected)
		get_filename_component(Base "${Header}" NAME_WE)
		list(APPEND Byproducts "${OutDir}/${Base}.generated.h")
	endforeach()

	set(ManifestArgs)
	set(ManifestFiles)
	set(DependencyTargets)
	foreach(Dependency IN LISTS HT_DEPENDS_MODULES)
		get_property(bKnown GLOBAL PROPERTY "HEADERTOOL_MANIFEST_${Dependency}" SET)
		if(NOT bKnown)
			message(FATAL_ERROR "headertool_generate(${Target}): module ${Dependency} has no reflection yet; generate it first")
		endif()
		get_property(DependencyManifest GLOBAL PROPERTY "HEADERTOOL_MANIFEST_${Dependency}")
		if(DependencyManifest)
			list(APPEND ManifestArgs --manifest "${DependencyManifest}")
			list(APPEND ManifestFiles "${DependencyManifest}")
			list(APPEND DependencyTargets ${Dependency}_HeaderTool)
		endif()
	endforeach()

	add_custom_command(OUTPUT "${Stamp}"
		BYPRODUCTS ${Byproducts}
		COMMAND HeaderTool --module ${HT_MODULE} --package ${HT_PACKAGE} --api ${HT_API}
			--module-root "${HT_MODULE_ROOT}" --out "${OutDir}" --manifest-out "${Manifest}" ${ManifestArgs}
			${Reflected}
		COMMAND "${CMAKE_COMMAND}" -E touch "${Stamp}"
		DEPENDS HeaderTool ${Reflected} ${ManifestFiles}
		COMMENT "HeaderTool: reflection code of ${HT_MODULE}"
		VERBATIM)
	add_custom_target(${HT_MODULE}_HeaderTool DEPENDS "${Stamp}")
	if(DependencyTargets)
		add_dependencies(${HT_MODULE}_HeaderTool ${DependencyTargets})
	endif()
	add_dependencies(${Target} ${HT_MODULE}_HeaderTool)
	set_source_files_properties("${GenCpp}" PROPERTIES GENERATED TRUE)
	target_sources(${Target} PRIVATE "${GenCpp}")
	set_property(GLOBAL PROPERTY "HEADERTOOL_MANIFEST_${HT_MODULE}" "${Manifest}")
endfunction()
