# The tools of bench/run.sh, built in the trees of the programs they
# measure (RV3_BENCH), so that they get the same compiler and options.
if(WIN32)
  # bare_box.exe: the least a program does before its first box, with the
  # code, link options and start-up of RV3.EXE; bare_box_res.exe the same
  # with RV3.EXE's resources; boxtime.exe, the console program that times
  # them all under Wine.
  add_executable(bare_box WIN32 bench/bare_box.cpp)
  add_executable(bare_box_res WIN32 bench/bare_box.cpp ${CMAKE_BINARY_DIR}/rv3res.o)
  add_executable(boxtime bench/boxtime.cpp)
  foreach(tool bare_box bare_box_res boxtime)
    target_compile_options(${tool} PRIVATE ${RV3_CODE_OPTIONS})
    target_link_options(${tool} PRIVATE ${RV3_LINK_OPTIONS})
  endforeach()
  set(tools bare_box bare_box_res boxtime)
else()
  # alternate, which times whole runs taking turns, and peak_rss, the
  # peak memory of one run.
  add_executable(alternate bench/alternate.cpp)
  add_executable(bench_peak_rss tests/stress/peak_rss.cpp)
  set_target_properties(bench_peak_rss PROPERTIES OUTPUT_NAME peak_rss)
  set(tools alternate bench_peak_rss)
endif()
set_target_properties(${tools} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
