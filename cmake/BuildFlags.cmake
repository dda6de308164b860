# The compile and link flags of the build, each set an INTERFACE target that a target links when it wants them; none
# is set directory-wide, so a game project added from outside gets only those its own targets ask for.
#
#   CoursereelWarnings          the warning set (errors with COURSEREEL_WARNINGS_AS_ERRORS); linked privately.
#   CoursereelModuleVisibility  the engine's Linux module flags: only what a module's *_API marks leaves its library.
#   CoursereelCodeGeneration    code-generation flags every object-making translation unit needs, and the
#                               configuration's UE_BUILD_* definition (Misc/Build.h reads it).
#   CoursereelSanitizers        AddressSanitizer and UndefinedBehaviorSanitizer (COURSEREEL_SANITIZE), and fuzzing
#                               coverage (COURSEREEL_FUZZ); linked publicly, so every program that links a module
#                               links the runtime too.
include_guard(GLOBAL)

option(COURSEREEL_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)

add_library(CoursereelWarnings INTERFACE)
target_compile_options(CoursereelWarnings INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(COURSEREEL_WARNINGS_AS_ERRORS)
	target_compile_options(CoursereelWarnings INTERFACE -Werror)
endif()

add_library(CoursereelModuleVisibility INTERFACE)
target_compile_options(CoursereelModuleVisibility INTERFACE -fvisibility-ms-compat -fvisibility-inlines-hidden)

add_library(CoursereelCodeGeneration INTERFACE)
string(TOUPPER "UE_BUILD_${COURSEREEL_CONFIGURATION}" CoursereelBuildDefinition)
target_compile_definitions(CoursereelCodeGeneration INTERFACE ${CoursereelBuildDefinition}=1)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
	# Objects are built in zero-filled memory that their constructors do not all overwrite.
	target_compile_options(CoursereelCodeGeneration INTERFACE -fno-lifetime-dse)
endif()

add_library(CoursereelSanitizers INTERFACE)
if(COURSEREEL_SANITIZE)
	target_compile_options(CoursereelSanitizers INTERFACE
		-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
	target_link_options(CoursereelSanitizers INTERFACE -fsanitize=address,undefined)
	if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
		# Named although "undefined" holds them: calls through a pointer of another function type, and misaligned pointers.
		# -fsemantic-interposition: each module's operator new and delete are found through the dynamic linker, as
		# GCC does, and not inlined where a module defines them, so that one allocator pairs every new with its delete.
		target_compile_options(CoursereelSanitizers INTERFACE -fsanitize=function,alignment -fsemantic-interposition)
		# The runtime as a shared library, as GCC links it: every module then shares one allocator and one
		# operator new, and a module links with no symbol left to its executable.
		execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
			OUTPUT_VARIABLE SanitizerRuntime OUTPUT_STRIP_TRAILING_WHITESPACE)
		get_filename_component(SanitizerRuntimeDir ${SanitizerRuntime} DIRECTORY)
		target_link_options(CoursereelSanitizers INTERFACE -shared-libsan -Wl,-rpath,${SanitizerRuntimeDir})
	endif()
endif()
if(COURSEREEL_FUZZ)
	if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
		message(FATAL_ERROR "COURSEREEL_FUZZ needs clang's libFuzzer: configure with the asan-clang or fuzz preset")
	endif()
	# Coverage for libFuzzer's search in everything the targets reach; only the targets link libFuzzer itself.
	target_compile_options(CoursereelSanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
