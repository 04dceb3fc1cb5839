# The start-up bench starts the real program and a bare Qt window as child
# processes on the X server of DISPLAY (run it under xvfb-run).
find_package(PkgConfig REQUIRED)
pkg_check_modules(TARVEX_XCB REQUIRED IMPORTED_TARGET xcb)
# The yardstick links Qt Widgets alone, nothing of the bench's own.
add_executable(bench_startup_bare startup_bare.cpp)
target_link_libraries(bench_startup_bare PRIVATE Qt6::Widgets)
set_target_properties(bench_startup_bare PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
tarvex_bench(bench_startup startup_bench.cpp)
target_link_libraries(bench_startup PRIVATE data Qt6::Core PkgConfig::TARVEX_XCB)
target_compile_definitions(bench_startup PRIVATE TARVEX_BIN_DIR="${TARVEX_BIN_DIR}"
  TARVEX_BENCH_DIR="${CMAKE_BINARY_DIR}/bench")
add_dependencies(bench_startup TarvexOrganizer bench_startup_bare)
