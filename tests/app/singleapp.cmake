# Single-instance guard: unit tests plus a probe program that the tests start as real processes.
add_executable(guardprobe ${CMAKE_CURRENT_LIST_DIR}/guardprobe.cpp)
target_include_directories(guardprobe PRIVATE ${PROJECT_SOURCE_DIR}/app)
target_link_libraries(guardprobe PRIVATE velmora_app Qt5::Widgets Qt5::Network)

velmora_add_test(tst_singleapplication
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_singleapplication.cpp
  LIBS velmora_app Qt5::Widgets Qt5::Network)
target_include_directories(tst_singleapplication PRIVATE ${PROJECT_SOURCE_DIR}/app)
target_compile_definitions(tst_singleapplication PRIVATE GUARDPROBE_PATH="$<TARGET_FILE:guardprobe>")
add_dependencies(tst_singleapplication guardprobe)
