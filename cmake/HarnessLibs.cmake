# Helper libraries that both the tests and the benchmarks use, defined here so
# that either builds without the other (-DSORVIK_TESTS=OFF builds the
# benchmarks alone).
#
#   sorvik_test_home  a fresh, empty home folder for the code under test
#   tshost            the host side of the trading-service library: loads
#                     libtshld.so with dlopen and drives it as the
#                     trade-service proxy does
if(NOT TARGET sorvik_test_home)
  add_library(sorvik_test_home STATIC ${CMAKE_SOURCE_DIR}/tests/support/test_home.cpp)
  target_include_directories(sorvik_test_home PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(sorvik_test_home PRIVATE SORVIK_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
endif()
if(NOT TARGET tshost)
  add_library(tshost STATIC ${CMAKE_SOURCE_DIR}/tests/tradesvc/host/tshost.cpp)
  target_include_directories(tshost PUBLIC ${CMAKE_SOURCE_DIR}/tests/tradesvc/host
    ${CMAKE_SOURCE_DIR}/tradesvc/include)
  target_link_libraries(tshost PUBLIC platform_win32 platform_msxml platform_tsapi ${CMAKE_DL_LIBS})
endif()
# Not libraries of the program: left out of docs/link-table.md.
set_target_properties(sorvik_test_home tshost PROPERTIES SORVIK_TABLE_KIND skip)
