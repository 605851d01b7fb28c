# The build identity of orvalo-render and its modules (cmake/BuildIdentity.cmake) is a digest of
# the sources and settings of a build: the same for the same ones, another after any change of
# a source, a settings line or the list of files; its header is rewritten only when the identity
# changes, so an unchanged build recompiles nothing.
#
#   cmake -DSCRIPT=cmake/BuildIdentity.cmake -DWORK=<scratch folder> -P build_identity_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
file(WRITE ${WORK}/src/a.cpp "int a = 1;\n")
file(WRITE ${WORK}/src/b.h "int b();\n")

function(identity settings sources out)
  string(JOIN "\n" list "${settings}" ${sources})
  file(WRITE ${WORK}/list.txt "${list}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${WORK}/list.txt -DROOT=${WORK}
                          -DOUT=${WORK}/build_identity.h -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "BuildIdentity.cmake failed: ${failed}")
  endif()
  file(READ ${WORK}/build_identity.h text)
  if(NOT text MATCHES "kBuildIdentity = \"([0-9a-f]+)\";")
    message(FATAL_ERROR "no identity in:\n${text}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(expect what first second same)
  if(same AND NOT first STREQUAL second)
    message(FATAL_ERROR "${what}: the identity changed (${first} -> ${second})")
  elseif(NOT same AND first STREQUAL second)
    message(FATAL_ERROR "${what}: the identity stayed ${first}")
  endif()
endfunction()

set(settings "1.02 GNU 12.2.0 RelWithDebInfo -O2 -g sanitize=OFF")
set(sources src/a.cpp src/b.h)
identity("${settings}" "${sources}" base)

# Unchanged: the same identity, and the header is left as it was.
execute_process(COMMAND touch -d @1000000000 ${WORK}/build_identity.h)
identity("${settings}" "${sources}" again)
expect("nothing changed" ${base} ${again} TRUE)
file(TIMESTAMP ${WORK}/build_identity.h written "%s" UTC)
if(NOT written STREQUAL "1000000000")
  message(FATAL_ERROR "an unchanged identity rewrote its header")
endif()

file(WRITE ${WORK}/src/a.cpp "int a = 2;\n")
identity("${settings}" "${sources}" edited)
expect("a source edited" ${base} ${edited} FALSE)
file(WRITE ${WORK}/src/a.cpp "int a = 1;\n")

identity("1.02 GNU 12.2.0 Debug -g sanitize=ON" "${sources}" debug)
expect("other settings" ${base} ${debug} FALSE)

file(RENAME ${WORK}/src/b.h ${WORK}/src/c.h)
identity("${settings}" "src/a.cpp;src/c.h" renamed)
expect("a source renamed" ${base} ${renamed} FALSE)

file(RENAME ${WORK}/src/c.h ${WORK}/src/b.h)
identity("${settings}" "${sources}" back)
expect("back as it was" ${base} ${back} TRUE)
