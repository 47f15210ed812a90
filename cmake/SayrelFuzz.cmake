# The libFuzzer build (-DSAYREL_FUZZ=ON): clang only. Every library is built
# with coverage instrumentation and both sanitizers so the fuzz targets in
# fuzz/ see crashes, undefined behaviour and leaks anywhere below them.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "SAYREL_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
set(SAYREL_SANITIZE ON)
add_compile_options(-fsanitize=fuzzer-no-link -g)
