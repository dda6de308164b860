# The demo project's game module, built off-engine as libUE4Editor-TutoriaDemo.so beside the host,
# where the host finds it when it loads the project.
coursereel_engine_module(NAME TutoriaDemo API TUTORIADEMO_API ROOT ${CMAKE_CURRENT_LIST_DIR}/Source/TutoriaDemo
	DEPENDS Core CoreUObject Engine SlateCore UMG MediaAssets Coursereel)
add_dependencies(coursereel-host TutoriaDemo)
