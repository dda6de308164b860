# The demo project's game module, built off-engine as libUE4Editor-TutoriaDemo.so beside the host,
# where the host finds it when it loads the project; its dependencies come from TutoriaDemo.Build.cs.
coursereel_game_project(PROJECT_DIR ${CMAKE_CURRENT_LIST_DIR})
