# sayrel_add_tests(LIBS... [ENVIRONMENT VAR=VALUE]): one test program per tests/*_test.cc
# beside the calling CMakeLists, linked with LIBS and GoogleTest, its cases registered with
# CTest and run with the given environment variable (test discovery passes on only one).
# The tests run in the build tree, so each gets the build's data directory.
function(sayrel_add_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "ENVIRONMENT")
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cc)
  foreach(source IN LISTS test_sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS}
      GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
      SAYREL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests"
      SAYREL_BUILD_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endforeach()
endfunction()
