# coursereel_test_suite(<Target> MODULE <Module> SOURCES <file>... [LIBRARIES <library>...] [INCLUDE_DIRS <dir>...]
#                       [DEFINITIONS <name=value>...] [DEPENDS <target>...] [PROPERTIES <name> <value>...]
#                       [WITHOUT_COMMON])
# One GoogleTest program, linked with GoogleTest's main and Tests/Common (not with WITHOUT_COMMON: HeaderTool's
# tests, which build with HeaderTool on its own, before any engine module). ctest lists each of its tests as
# "<Module>.<Suite>.<Test>", so that `ctest -R '^UMG\.'` runs UMG's tests; PROPERTIES go to every one of them.
function(coursereel_test_suite Target)
	cmake_parse_arguments(PARSE_ARGV 1 Suite "WITHOUT_COMMON" "MODULE" "SOURCES;LIBRARIES;INCLUDE_DIRS;DEFINITIONS;DEPENDS;PROPERTIES")
	if(NOT Suite_MODULE OR NOT Suite_SOURCES OR Suite_UNPARSED_ARGUMENTS)
		message(FATAL_ERROR "coursereel_test_suite(${Target}): MODULE and SOURCES are needed; "
			"unknown arguments: ${Suite_UNPARSED_ARGUMENTS}")
	endif()
	add_executable(${Target} ${Suite_SOURCES})
	target_link_libraries(${Target} PRIVATE ${Suite_LIBRARIES} GTest::gtest_main)
	# HeaderTool's tests also build with HeaderTool alone, without the whole build's flags.
	if(TARGET CoursereelWarnings)
		target_link_libraries(${Target} PRIVATE CoursereelWarnings)
	endif()
	if(NOT Suite_WITHOUT_COMMON)
		target_link_libraries(${Target} PRIVATE CommonTestSupport)
	endif()
	target_include_directories(${Target} PRIVATE ${Suite_INCLUDE_DIRS})
	target_compile_definitions(${Target} PRIVATE ${Suite_DEFINITIONS})
	if(Suite_DEPENDS)
		add_dependencies(${Target} ${Suite_DEPENDS})
	endif()
	if(Suite_PROPERTIES)
		set(Properties PROPERTIES ${Suite_PROPERTIES})
	endif()
	gtest_discover_tests(${Target} TEST_PREFIX "${Suite_MODULE}." DISCOVERY_TIMEOUT 60 ${Properties})
endfunction()
