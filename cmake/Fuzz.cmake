# libFuzzer targets, clang only: configure with -DQF_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
# (scripts/fuzz-savegame does it all). The targets are defined once the top-level list has been
# read, so this file may be included anywhere in it.

option(QF_FUZZ "Build the libFuzzer targets (clang only)" OFF)

function(qf_add_fuzzers)
  # Every library a fuzzer links is coverage-instrumented and checked by AddressSanitizer.
  target_compile_options(qf_options INTERFACE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  target_link_options(qf_options INTERFACE -fsanitize=address)

  add_executable(savegame_load_fuzzer ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../fuzz/savegame_load_fuzzer.cpp)
  target_link_libraries(savegame_load_fuzzer PRIVATE game_persistence)
  target_link_options(savegame_load_fuzzer PRIVATE -fsanitize=fuzzer)
endfunction()

if(QF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QF_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qf_add_fuzzers)
endif()
