# One folder is one library. orvalo_library() declares it with the files it is made of and
# the libraries below it; QT_FREE keeps Qt out of it: such a library may only use other Qt-free
# libraries that bring no Qt along, and gets no Qt include path, so a Qt header there does not
# compile.
#
#   orvalo_library(orvalo_calendar QT_FREE SOURCES a.cpp b.cpp USES orvalo_document)
#
# Every library's folder and the folders it may include are written to
# ${CMAKE_BINARY_DIR}/orvalo_layers.txt, which the include check reads.
function(orvalo_library name)
  cmake_parse_arguments(ARG "QT_FREE" "" "SOURCES;USES;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE})
  set(qt_interface FALSE)
  set(folders)
  foreach(dep IN LISTS ARG_USES ARG_PRIVATE)
    set(dep_qt FALSE)
    if(dep MATCHES "^Qt6::")
      set(dep_qt TRUE)
    elseif(dep MATCHES "^orvalo_")
      get_property(dep_qt TARGET ${dep} PROPERTY ORVALO_QT_INTERFACE)
      get_property(dep_folders TARGET ${dep} PROPERTY ORVALO_FOLDERS)
      list(APPEND folders ${dep_folders})
    endif()
    if(ARG_QT_FREE AND dep_qt)
      message(FATAL_ERROR "${name} is Qt-free but uses ${dep}, which brings Qt")
    endif()
    if(dep_qt AND dep IN_LIST ARG_USES)
      set(qt_interface TRUE)
    endif()
  endforeach()
  # Whether using this library brings Qt's include paths along.
  set_property(TARGET ${name} PROPERTY ORVALO_QT_INTERFACE ${qt_interface})
  file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(PREPEND folders ${own})
  list(REMOVE_DUPLICATES folders)
  set_property(TARGET ${name} PROPERTY ORVALO_FOLDERS ${folders})
  string(REPLACE ";" " " reachable "${folders}")
  set_property(GLOBAL APPEND PROPERTY ORVALO_LAYERS "${own}: ${reachable}")
endfunction()

# Writes the layer list once every library is declared.
function(orvalo_write_layers)
  get_property(layers GLOBAL PROPERTY ORVALO_LAYERS)
  string(REPLACE ";" "\n" text "${layers}")
  file(WRITE ${CMAKE_BINARY_DIR}/orvalo_layers.txt "${text}\n")
endfunction()
