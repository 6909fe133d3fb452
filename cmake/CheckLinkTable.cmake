# cmake -DGENERATED=... -DDOC=... -P CheckLinkTable.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${DOC} RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff -u ${DOC} ${GENERATED})
  message(FATAL_ERROR "${DOC} does not match the build files: copy ${GENERATED} over it")
endif()
