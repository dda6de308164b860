# The demo project's scenarios, each a ctest entry that runs the host program as a user would:
# the behaviour scenarios must pass (exit 0), the bad-input ones end with their own exit code and
# message. And the broken projects of Projects/, which the host must refuse with exit 2.
set(HostDemoDir ${CMAKE_SOURCE_DIR}/Examples/TutoriaDemo)
set(HostExpectExit ${CMAKE_CURRENT_SOURCE_DIR}/ExpectExit.cmake)

file(GLOB HostDemoScenarios CONFIGURE_DEPENDS ${HostDemoDir}/Scenarios/*.scn)
foreach(Scenario ${HostDemoScenarios})
	get_filename_component(Name ${Scenario} NAME_WE)
	if(NOT Name MATCHES "^bad-input-")
		# Their snapshots go to the build tree, never beside the scenarios. On the demo's first target platform.
		add_test(NAME Host.Scenario.${Name} COMMAND coursereel-host run ${HostDemoDir} ${Scenario} --quiet
			--platform Windows --out ${CMAKE_CURRENT_BINARY_DIR}/Snapshots/${Name})
	endif()
endforeach()
# The demo targets Windows and Linux: its tour plays on both.
add_test(NAME Host.Scenario.tour.Linux COMMAND coursereel-host run ${HostDemoDir} --quiet --platform Linux
	--out ${CMAKE_CURRENT_BINARY_DIR}/Snapshots/tour-Linux)

if(COURSEREEL_CONFIGURATION STREQUAL "Shipping")
	# It reads the player's on-screen messages, which Shipping does not show.
	set_tests_properties(Host.Scenario.construction PROPERTIES DISABLED TRUE)
endif()

# NAME EXIT REGEX PROJECT [SCENARIO]: the host's exit code and a line of its trace.
function(host_expect_exit Name Exit Regex Project)
	set(Scenario "${ARGN}")
	add_test(NAME Host.${Name} COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:coursereel-host> -DPROJECT=${Project}
		-DSCENARIO=${Scenario} -DEXIT=${Exit} -DREGEX=${Regex} -P ${HostExpectExit})
endfunction()

host_expect_exit(Scenario.bad-input-syntax 2 "bad-input-syntax.scn:4: unknown command 'clik'; did you mean 'click'"
	${HostDemoDir} ${HostDemoDir}/Scenarios/bad-input-syntax.scn)
host_expect_exit(Scenario.bad-input-reference 2 "bad-input-reference.scn:5: error: .*no child or object property named StopButton"
	${HostDemoDir} ${HostDemoDir}/Scenarios/bad-input-reference.scn)
host_expect_exit(Scenario.bad-input-argument 2 "bad-input-argument.scn:4: error: argument 1 \\(Path\\) of AddLesson"
	${HostDemoDir} ${HostDemoDir}/Scenarios/bad-input-argument.scn)
host_expect_exit(Scenario.bad-input-expectation 1 "bad-input-expectation.scn:5: expected Hud.Player.MediaPlayer.GetDuration\\(\\) == 9s, got 00:00:08.000"
	${HostDemoDir} ${HostDemoDir}/Scenarios/bad-input-expectation.scn)

set(HostProjects ${CMAKE_CURRENT_SOURCE_DIR}/Projects)
host_expect_exit(Project.Missing 2 "no project folder there" ${HostProjects}/DoesNotExist)
host_expect_exit(Project.NoProjectFile 2 "no .uproject file" ${HostProjects}/NoProjectFile)
host_expect_exit(Project.Malformed 2 "MalformedProject.uproject:4:36: not valid JSON" ${HostProjects}/MalformedProject)
host_expect_exit(Project.MissingModule 2 "module NeverBuilt: the project has no Source/NeverBuilt/NeverBuilt.Build.cs" ${HostProjects}/MissingModule)
host_expect_exit(Project.UnknownPlugin 2 "no such plug-in" ${HostProjects}/UnknownPlugin)
host_expect_exit(Project.BadSettings 2 "ResolutionSizeX must be a whole number" ${HostProjects}/BadSettings)
if(COURSEREEL_CONFIGURATION STREQUAL "Shipping")
	# Shipping logs nothing: the host's own line remains, without the loader's reason.
	host_expect_exit(Project.BrokenContent 2 "cannot load a widget blueprint from /Game/UI/WBP_Broken" ${HostProjects}/BrokenContent)
else()
	host_expect_exit(Project.BrokenContent 2 "unknown widget type" ${HostProjects}/BrokenContent)
endif()

# The command line itself.
add_test(NAME Host.Help COMMAND coursereel-host --help)
set_tests_properties(Host.Help PROPERTIES PASS_REGULAR_EXPRESSION "expect REF.PROPERTY OP VALUE")
add_test(NAME Host.NoSubcommand COMMAND coursereel-host)
set_tests_properties(Host.NoSubcommand PROPERTIES WILL_FAIL TRUE)
add_test(NAME Host.UnknownSubcommand COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:coursereel-host> -DPROJECT=${HostDemoDir}
	-DHOST_COMMAND=runn -DEXIT=2 "-DREGEX=unknown subcommand 'runn' \\(run, play, check\\)" -P ${HostExpectExit})
add_test(NAME Host.Version COMMAND coursereel-host --version)
set_tests_properties(Host.Version PROPERTIES PASS_REGULAR_EXPRESSION "coursereel-host [0-9.]+\nstands in for Unreal Engine 4\\.26\nFFmpeg [0-9]")
host_expect_exit(BadFrameRate 2 "not a frame rate" ${HostDemoDir} --fps=0)
host_expect_exit(BadSoundFile 2 "--sound: x.txt is no .wav file name" ${HostDemoDir} --sound=x.txt)
host_expect_exit(BadPlatform 2 "--platform: .PS5. is not a platform .one of Windows, Linux, Mac, IOS, Android."
	${HostDemoDir} --platform=PS5)
host_expect_exit(BadGcInterval 2 "--gc-interval: -1 is not a number of seconds" ${HostDemoDir} --gc-interval=-1)

# play without a screen to open a window on: a clear error before the engine starts.
if(TARGET CoursereelHostWindow)
	add_test(NAME Host.Play.NoDisplay COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:coursereel-host>
		-DPROJECT=${HostDemoDir} -DHOST_COMMAND=play -DNO_DISPLAY=ON -DEXIT=2 "-DREGEX=cannot open a window"
		-P ${HostExpectExit})
	set_tests_properties(Host.Play.NoDisplay PROPERTIES TIMEOUT 60)
endif()
