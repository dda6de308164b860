# coursereel_game_project(PROJECT_DIR dir [OUT_TARGETS var])
#
# Builds the game modules of the Unreal project in PROJECT_DIR, which may lie anywhere, inside this
# repository or outside it, as the engine would: every module its .uproject lists under "Modules" is
# built from <dir>/Source/<Module>/ (Public/, Private/ and Classes/, reflected headers through
# HeaderTool) into Binaries/ beside coursereel-host as libUE4Editor-<Module>.so, where the host finds
# it when it loads the project. A module's export macro is <MODULE>_API (TUTORIADEMO_API), and its
# dependencies are the modules its <Module>.Build.cs names in PublicDependencyModuleNames and
# PrivateDependencyModuleNames (coursereel_engine_module reads them); each must be one the off-engine build has
# (Core, CoreUObject, Engine, SlateCore, UMG, MediaAssets, Coursereel). Editing the .uproject or a .Build.cs
# re-configures on the next build. OUT_TARGETS names a variable that gets the module targets.
#
#   cmake --preset development -DCOURSEREEL_GAME_PROJECTS=/home/me/MyLessons
function(coursereel_game_project)
	cmake_parse_arguments(P "" "PROJECT_DIR;OUT_TARGETS" "" ${ARGN})
	get_filename_component(Dir "${P_PROJECT_DIR}" ABSOLUTE)
	file(GLOB UProjects "${Dir}/*.uproject")
	list(LENGTH UProjects UProjectCount)
	if(NOT UProjectCount EQUAL 1)
		message(FATAL_ERROR "coursereel_game_project: ${Dir} must hold one .uproject file, not ${UProjectCount}")
	endif()
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${UProjects})
	file(READ ${UProjects} Descriptor)
	string(JSON ModuleCount ERROR_VARIABLE JsonError LENGTH "${Descriptor}" Modules)
	if(JsonError)
		# A project without modules (content only) needs nothing built.
		set(ModuleCount 0)
	endif()
	set(Targets "")
	if(ModuleCount GREATER 0)
		math(EXPR Last "${ModuleCount} - 1")
		foreach(Index RANGE ${Last})
			string(JSON Module GET "${Descriptor}" Modules ${Index} Name)
			set(Root ${Dir}/Source/${Module})
			set(BuildCs ${Root}/${Module}.Build.cs)
			if(NOT EXISTS ${BuildCs})
				message(FATAL_ERROR "coursereel_game_project: ${UProjects} lists the module ${Module}, but there is no ${BuildCs}")
			endif()
			string(TOUPPER ${Module} Upper)
			coursereel_engine_module(NAME ${Module} API ${Upper}_API ROOT ${Root})
			if(TARGET coursereel-host)
				add_dependencies(coursereel-host ${Module})
			endif()
			list(APPEND Targets ${Module})
		endforeach()
	endif()
	if(P_OUT_TARGETS)
		set(${P_OUT_TARGETS} ${Targets} PARENT_SCOPE)
	endif()
endfunction()
