# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature asked
# for: _FORTIFY_SOURCE, the stack protector, format checks, and a read-only relocation table
# resolved at start (relro, bindnow). The optimized builds get them, since the package is made
# from one; the sanitizer and fuzz builds keep their own instrumentation, and _FORTIFY_SOURCE
# needs optimization. Optimization and debug flags stay the build type's, and file paths stay
# as they are, so the debugger finds the sources.
option(ORVALO_HARDENING "Build the optimized builds with Debian's hardening flags" ON)

function(orvalo_debian_hardening)
  if(NOT ORVALO_HARDENING OR ORVALO_SANITIZE OR ORVALO_FUZZ)
    return()
  endif()
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    return()
  endif()
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found (Debian package dpkg-dev): built without hardening")
    return()
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-f(file|debug|macro)-prefix-map=.*)$")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(JOIN flags " " shown)
    message(STATUS "Hardening ${kind}: ${shown}")
  endforeach()
endfunction()
