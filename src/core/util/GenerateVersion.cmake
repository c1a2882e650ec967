# Writes the version header: the project version and the source revision as a decimal
# number (the commit count, 0 outside a git checkout).
set(REVISION 0)
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-list --count HEAD
    OUTPUT_VARIABLE count RESULT_VARIABLE result ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(result EQUAL 0 AND count MATCHES "^[0-9]+$")
    set(REVISION ${count})
  endif()
endif()
math(EXPR VERSION_TWEAK "${VERSION_TWEAK}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
