# Runs one golden script through the shell and compares its output with NAME.out (and,
# when present, its standard error with NAME.err; a script with a .err file must end
# with exit status 2). A mismatch prints a unified diff.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(GLOB fixtures ${dir}/${name}.*.json)
foreach(f ${fixtures})
  file(COPY ${f} DESTINATION ${WORKDIR})
endforeach()
execute_process(COMMAND ${SHELL} shell ${SCRIPT}
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_FILE ${WORKDIR}/actual.out
                ERROR_FILE ${WORKDIR}/actual.err
                RESULT_VARIABLE status
                TIMEOUT 120)
set(failed FALSE)
if(EXISTS ${dir}/${name}.err)
  set(expected_status 2)
else()
  set(expected_status 0)
endif()
if(NOT status STREQUAL expected_status)
  message("exit status ${status}, expected ${expected_status}")
  file(READ ${WORKDIR}/actual.err err)
  message("${err}")
  set(failed TRUE)
endif()
foreach(stream out err)
  set(expected ${dir}/${name}.${stream})
  if(stream STREQUAL "err" AND NOT EXISTS ${expected})
    continue()
  endif()
  execute_process(COMMAND diff -u ${expected} ${WORKDIR}/actual.${stream}
                  OUTPUT_VARIABLE diff RESULT_VARIABLE differs)
  if(differs)
    message("${diff}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "golden script ${name} does not match")
endif()
