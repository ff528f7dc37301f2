# Shared compile options and the module/test/benchmark helpers.

add_library(qf_options INTERFACE)
target_include_directories(qf_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(qf_options INTERFACE -Wall -Wextra -Wpedantic)
if(QF_WARNINGS_AS_ERRORS)
  target_compile_options(qf_options INTERFACE -Werror)
endif()
if(QF_DEVELOPMENT_BUILD)
  target_compile_definitions(qf_options INTERFACE QF_DEVELOPMENT_BUILD=1 DEBUG=1)
endif()
if(QF_SANITIZERS)
  target_compile_options(qf_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qf_options INTERFACE -fsanitize=address,undefined)
endif()

set(QF_MODULES "" CACHE INTERNAL "")

# qf_add_module(<target> <folder> [DEPS ...]): a library of every source under <folder>.
# A folder with headers only becomes an interface library.
function(qf_add_module target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC qf_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE qf_options ${ARG_DEPS})
  endif()
  set(QF_MODULES ${QF_MODULES} "${target}|${folder}" CACHE INTERNAL "")
endfunction()

# One test program per module: tests/<folder>/*.cpp -> tests_<target>.
function(qf_add_tests)
  foreach(entry ${QF_MODULES})
    string(REPLACE "|" ";" parts ${entry})
    list(GET parts 0 target)
    list(GET parts 1 folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    if(sources)
      add_executable(tests_${target} ${sources})
      target_link_libraries(tests_${target} PRIVATE ${target} GTest::gmock_main)
      target_compile_definitions(tests_${target} PRIVATE QF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      gtest_discover_tests(tests_${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${target}." DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()

# One benchmark program per file under bench/.
function(qf_add_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} ${source})
    target_link_libraries(bench_${name} PRIVATE game_foundation benchmark::benchmark)
  endforeach()
endfunction()
