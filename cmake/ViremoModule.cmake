# viremo_module(NAME [SUBFOLDERS folder...] DEPS dep...)
# A static library viremo_NAME from every .cpp in the calling folder and the
# sub-folders named, with src/ on the include path.
function(viremo_module name)
  cmake_parse_arguments(ARG "" "" "SUBFOLDERS;DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(viremo_${name} STATIC ${sources})
    target_include_directories(viremo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(viremo_${name} PUBLIC ${ARG_DEPS})
  else()
    # A module still being written: headers only for now.
    add_library(viremo_${name} INTERFACE)
    target_include_directories(viremo_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(viremo_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# viremo_test(NAME DEPS dep...)
# A GoogleTest executable test_NAME from every .cpp in the calling folder,
# registered with CTest. Tests run with the source tree's resources and
# VIREMO_TEST_ENVIRONMENT (offscreen Qt, the sanitizers' options), labelled
# NAME (`ctest -L app`).
function(viremo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The fixtures every module's tests share (tests/support).
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    VIREMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VIREMO_PROJECT_VERSION="${PROJECT_VERSION}"
    VIREMO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 TEST_LIST test_${name}_TESTS)
  # The properties go on the discovered tests from a file of their own:
  # gtest_discover_tests flattens a property's list, so an environment of
  # several variables would come out as one variable and stray properties.
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_properties.cmake)
  file(WRITE ${properties}
    "if(test_${name}_TESTS)\n"
    "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT \"${VIREMO_TEST_ENVIRONMENT}\" LABELS ${name})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
endfunction()
