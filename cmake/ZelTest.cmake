# zel_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
#
# Builds one GoogleTest executable on the shared gtest main and registers its
# cases with CTest at test time (so window tests need a display only when run).
# Tests labelled "window" share the one display of the run: they take turns
# (ZEL_DISPLAY_LOCK), since a window of one test may lie over the window
# another test clicks into.
set(ZEL_DISPLAY_LOCK x_display)
include(GoogleTest)
find_package(GTest REQUIRED)

function(zel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  set(props "")
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
    if("window" IN_LIST ARG_LABELS)
      list(APPEND props RESOURCE_LOCK ${ZEL_DISPLAY_LOCK})
    endif()
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_MODE PRE_TEST ${props})
endfunction()

# zel_add_script_test(<name> <script> [args...]): a shell test of the real binary.
function(zel_add_script_test name script)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
