# coursereel_engine_module(NAME Module API MODULE_API [ROOT dir] [DEPENDS modules...] [PRIVATE_DEPENDS modules...]
#                          [PRIVATE_LIBS libs...] [INTERNALS Library INTERNAL_SOURCES files...])
#
# Builds one engine module as a shared library named as the engine names it on Linux
# (libUE4Editor-<Module>[-Linux-DebugGame].so) from <ROOT>/Public, Classes and Private, with the engine's Linux
# module flags: MODULE_API is DLLEXPORT inside the module and DLLIMPORT outside, and nothing else leaves the library.
# Its dependencies come from <ROOT>/<Module>.Build.cs when there is one (PublicDependencyModuleNames and
# PrivateDependencyModuleNames), else from DEPENDS (public) and PRIVATE_DEPENDS; a private dependency's headers
# reach the module only, not its dependants. Its reflected headers go through HeaderTool by headertool_generate
# (EngineBoundary/HeaderTool/HeaderTool.cmake), which reads the manifests of the modules it depends on.
#
# INTERNAL_SOURCES (relative to ROOT) are parts of the module that know nothing of the engine; they become the
# static library INTERNALS, which the module links privately (so it exports none of them) and which tests link
# to reach them.
include(${CMAKE_CURRENT_LIST_DIR}/../EngineBoundary/HeaderTool/HeaderTool.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/BuildFlags.cmake)

# coursereel_read_build_rules(<Build.cs> <public var> <private var>)
# The module names of the rules file's PublicDependencyModuleNames and PrivateDependencyModuleNames statements.
# The file joins the configure step's inputs: editing it re-configures on the next build.
function(coursereel_read_build_rules BuildCs OutPublic OutPrivate)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BuildCs})
	file(READ ${BuildCs} Rules)
	# Comments may name modules too; only statements count.
	string(REGEX REPLACE "//[^\n]*" "" Rules "${Rules}")
	foreach(Kind Public Private)
		set(Names "")
		string(REGEX MATCHALL "${Kind}DependencyModuleNames[^;]*;" Statements "${Rules}")
		foreach(Statement ${Statements})
			string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" Quoted "${Statement}")
			foreach(Name ${Quoted})
				string(REPLACE "\"" "" Name ${Name})
				list(APPEND Names ${Name})
			endforeach()
		endforeach()
		list(REMOVE_DUPLICATES Names)
		set(${Kind}Names ${Names})
	endforeach()
	set(${OutPublic} ${PublicNames} PARENT_SCOPE)
	set(${OutPrivate} ${PrivateNames} PARENT_SCOPE)
endfunction()

# The modules whose headers a module sees: its own dependencies and, through each, that one's public ones.
function(coursereel_visible_modules OutVar)
	set(Visible "")
	set(Pending ${ARGN})
	while(Pending)
		list(POP_FRONT Pending Module)
		if(NOT Module IN_LIST Visible)
			list(APPEND Visible ${Module})
			get_property(Public GLOBAL PROPERTY "COURSEREEL_PUBLIC_DEPENDS_${Module}")
			list(APPEND Pending ${Public})
		endif()
	endwhile()
	set(${OutVar} ${Visible} PARENT_SCOPE)
endfunction()

function(coursereel_engine_module)
	cmake_parse_arguments(M "" "NAME;API;ROOT;OUTPUT_NAME;INTERNALS"
		"DEPENDS;PRIVATE_DEPENDS;PRIVATE_LIBS;INTERNAL_SOURCES" ${ARGN})
	if(NOT M_ROOT)
		set(M_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
	endif()
	if(NOT M_OUTPUT_NAME)
		set(M_OUTPUT_NAME "UE4Editor-${M_NAME}${COURSEREEL_LIBRARY_SUFFIX}")
	endif()
	set(BuildCs ${M_ROOT}/${M_NAME}.Build.cs)
	if(EXISTS ${BuildCs})
		coursereel_read_build_rules(${BuildCs} M_DEPENDS M_PRIVATE_DEPENDS)
	endif()
	foreach(Dependency IN LISTS M_DEPENDS M_PRIVATE_DEPENDS)
		if(NOT TARGET ${Dependency})
			message(FATAL_ERROR "Module ${M_NAME} depends on ${Dependency}, which the off-engine build does not have "
				"(or has not built yet)")
		endif()
	endforeach()
	set_property(GLOBAL PROPERTY "COURSEREEL_PUBLIC_DEPENDS_${M_NAME}" ${M_DEPENDS})

	file(GLOB_RECURSE Sources CONFIGURE_DEPENDS ${M_ROOT}/Private/*.cpp)
	file(GLOB_RECURSE Headers CONFIGURE_DEPENDS ${M_ROOT}/Public/*.h ${M_ROOT}/Classes/*.h ${M_ROOT}/Private/*.h)
	list(TRANSFORM M_INTERNAL_SOURCES PREPEND ${M_ROOT}/)
	if(M_INTERNAL_SOURCES)
		list(REMOVE_ITEM Sources ${M_INTERNAL_SOURCES})
	endif()

	add_library(${M_NAME} SHARED ${Sources})
	set_target_properties(${M_NAME} PROPERTIES OUTPUT_NAME ${M_OUTPUT_NAME})
	target_include_directories(${M_NAME} PUBLIC ${M_ROOT}/Public PRIVATE ${M_ROOT}/Private)
	if(EXISTS ${M_ROOT}/Classes)
		target_include_directories(${M_NAME} PUBLIC ${M_ROOT}/Classes)
	endif()
	target_compile_definitions(${M_NAME} PRIVATE ${M_API}=DLLEXPORT INTERFACE ${M_API}=DLLIMPORT)
	target_link_libraries(${M_NAME} PUBLIC ${M_DEPENDS} CoursereelSanitizers CoursereelCodeGeneration
		PRIVATE ${M_PRIVATE_DEPENDS} ${M_PRIVATE_LIBS} CoursereelWarnings CoursereelModuleVisibility)
	# Modules reference each other's generated symbols at load time; report a missing one at link time.
	target_link_options(${M_NAME} PRIVATE ${COURSEREEL_NO_UNDEFINED})

	if(M_INTERNALS)
		add_library(${M_INTERNALS} STATIC ${M_INTERNAL_SOURCES})
		target_include_directories(${M_INTERNALS} PUBLIC ${M_ROOT}/Private)
		target_link_libraries(${M_INTERNALS} PUBLIC ${M_PRIVATE_LIBS} CoursereelSanitizers CoursereelCodeGeneration
			PRIVATE CoursereelWarnings CoursereelModuleVisibility)
		target_link_libraries(${M_NAME} PRIVATE ${M_INTERNALS})
	endif()

	coursereel_visible_modules(Visible ${M_DEPENDS} ${M_PRIVATE_DEPENDS})
	headertool_generate(${M_NAME} MODULE ${M_NAME} API ${M_API} MODULE_ROOT ${M_ROOT} HEADERS ${Headers}
		DEPENDS_MODULES ${Visible})
endfunction()
