# The end-to-end runners in Python name their cases (RUNNER --list) and run
# those given on their command line; each case is a CTest test of its own,
# PREFIX.CASE, that `ctest -R PREFIX.CASE` runs alone.
#
#   rv_add_cases(PREFIX RUNNER [ARGS arg...] [FIXTURE name] [PROPERTIES prop value...])
#
# ARGS come before the case's name.  With FIXTURE, the runner's cases
# "setup" and "cleanup" become PREFIX.setup and PREFIX.cleanup, which
# CTest runs before and after the cases that need them, also when only
# some are chosen.  PROPERTIES are set on every test.
function(rv_add_cases prefix runner)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "FIXTURE" "ARGS;PROPERTIES")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${runner} --list
                  OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runner})
  string(STRIP "${names}" names)
  string(REPLACE "\n" ";" names "${names}")
  foreach(name IN LISTS names)
    add_test(NAME ${prefix}.${name}
             COMMAND ${Python3_EXECUTABLE} ${runner} ${arg_ARGS} ${name})
    set_tests_properties(${prefix}.${name} PROPERTIES SKIP_RETURN_CODE 77 ${arg_PROPERTIES})
    if(arg_FIXTURE)
      set_tests_properties(${prefix}.${name} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURE})
    endif()
  endforeach()
  if(arg_FIXTURE)
    foreach(step setup cleanup)
      add_test(NAME ${prefix}.${step}
               COMMAND ${Python3_EXECUTABLE} ${runner} ${arg_ARGS} ${step})
      string(TOUPPER ${step} kind)
      set_tests_properties(${prefix}.${step} PROPERTIES FIXTURES_${kind} ${arg_FIXTURE}
                           ${arg_PROPERTIES})
    endforeach()
  endif()
endfunction()
