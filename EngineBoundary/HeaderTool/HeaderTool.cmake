# headertool_generate(<target>
#     MODULE <Name> MODULE_ROOT <dir> HEADERS <absolute headers...>
#     [PACKAGE </Script/Name>] [API <NAME_API>] [DEPENDS_MODULES <Name>...] [OUT_DIR <dir>])
#
# Runs HeaderTool over a module's headers before <target> compiles: adds <Name>.gen.cpp to the
# target's sources and OUT_DIR (where the X.generated.h files go) to its include path. The manifest
# <OUT_DIR>/<Name>.reflection.json tells modules generated later about this module's types; name
# those earlier modules in DEPENDS_MODULES. HeaderTool leaves unchanged outputs untouched, so a
# stamp file marks the run for the build tool.
function(headertool_generate Target)
	cmake_parse_arguments(HT "" "MODULE;PACKAGE;API;MODULE_ROOT;OUT_DIR" "HEADERS;DEPENDS_MODULES" ${ARGN})
	if(NOT HT_MODULE OR NOT HT_MODULE_ROOT)
		message(FATAL_ERROR "headertool_generate(${Target}) needs MODULE and MODULE_ROOT")
	endif()
	if(NOT HT_PACKAGE)
		set(HT_PACKAGE "/Script/${HT_MODULE}")
	endif()
	if(NOT HT_API)
		string(TOUPPER "${HT_MODULE}_API" HT_API)
	endif()
	if(NOT HT_OUT_DIR)
		set(HT_OUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/Generated/${HT_MODULE}")
	endif()

	set(Manifest "${HT_OUT_DIR}/${HT_MODULE}.reflection.json")
	set(GenCpp "${HT_OUT_DIR}/${HT_MODULE}.gen.cpp")
	set(Stamp "${HT_OUT_DIR}/${HT_MODULE}.headertool.stamp")
	set(Byproducts "${GenCpp}" "${Manifest}")
	foreach(Header IN LISTS HT_HEADERS)
		file(STRINGS "${Header}" Markers REGEX "(UCLASS|USTRUCT|UENUM|DECLARE_DYNAMIC_MULTICAST_DELEGATE)")
		if(Markers)
			get_filename_component(Base "${Header}" NAME_WE)
			list(APPEND Byproducts "${HT_OUT_DIR}/${Base}.generated.h")
		endif()
	endforeach()

	set(ManifestArgs)
	set(ManifestFiles)
	foreach(Dependency IN LISTS HT_DEPENDS_MODULES)
		get_property(DependencyManifest GLOBAL PROPERTY "HEADERTOOL_MANIFEST_${Dependency}")
		if(NOT DependencyManifest)
			message(FATAL_ERROR "headertool_generate(${Target}): module ${Dependency} has no reflection yet; generate it first")
		endif()
		list(APPEND ManifestArgs --manifest "${DependencyManifest}")
		list(APPEND ManifestFiles "${DependencyManifest}")
	endforeach()

	add_custom_command(OUTPUT "${Stamp}"
		BYPRODUCTS ${Byproducts}
		COMMAND HeaderTool --module ${HT_MODULE} --package ${HT_PACKAGE} --api ${HT_API}
			--module-root "${HT_MODULE_ROOT}" --out "${HT_OUT_DIR}" --manifest-out "${Manifest}" ${ManifestArgs}
			${HT_HEADERS}
		COMMAND "${CMAKE_COMMAND}" -E touch "${Stamp}"
		DEPENDS HeaderTool ${HT_HEADERS} ${ManifestFiles}
		COMMENT "HeaderTool: reflection code of ${HT_MODULE}"
		VERBATIM)
	add_custom_target(${HT_MODULE}_HeaderTool DEPENDS "${Stamp}")
	foreach(Dependency IN LISTS HT_DEPENDS_MODULES)
		add_dependencies(${HT_MODULE}_HeaderTool ${Dependency}_HeaderTool)
	endforeach()
	add_dependencies(${Target} ${HT_MODULE}_HeaderTool)
	set_source_files_properties("${GenCpp}" PROPERTIES GENERATED TRUE)
	target_sources(${Target} PRIVATE "${GenCpp}")
	target_include_directories(${Target} PUBLIC "${HT_OUT_DIR}")
	set_property(GLOBAL PROPERTY "HEADERTOOL_MANIFEST_${HT_MODULE}" "${Manifest}")
endfunction()
