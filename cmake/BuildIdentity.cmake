# Run as a script at build time: the identity of a build of orvalo-render, which the tool and
# each of its modules carry, so that a module of another build is refused. It is a digest of
# what makes the build (the settings in the first line of LIST, then every source file named
# there, relative to ROOT), the same for the same sources built the same way and different
# after any change; OUT is rewritten only when it changes, so nothing else is rebuilt.
#
#   cmake -DLIST=sources.txt -DROOT=<source folder> -DOUT=build_identity.h -P BuildIdentity.cmake
file(STRINGS ${LIST} lines)
list(POP_FRONT lines settings)
set(digests "${settings}\n")
foreach(source IN LISTS lines)
  file(SHA256 ${ROOT}/${source} digest)
  string(APPEND digests "${source} ${digest}\n")
endforeach()
string(SHA256 identity "${digests}")
string(SUBSTRING ${identity} 0 32 identity)
string(CONCAT text "// Made by cmake/BuildIdentity.cmake from the sources and settings of this build.\n"
       "#pragma once\n\nnamespace orvalo {\n\n"
       "inline constexpr const char* kBuildIdentity = \"${identity}\";\n\n}  // namespace orvalo\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
