# One folder, one library: each folder under src/ makes one target with
# tavrin_add_library, and its target_link_libraries line is the whole of what
# its files may include. tavrin_write_layering_manifest records every target's
# folder and direct links for the layering check (tools/check_layering.py),
# which fails when a file includes a header of a library its target does not
# link.

# tavrin_add_library(NAME [HEADER_ONLY] SOURCES...): NAME is the folder's path
# under src/ with its slashes as underscores (src/core/model: tavrin_core_model),
# so that a library's name says where it lives and which layer it is in.
function(tavrin_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "HEADER_ONLY" "" "")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" expected "tavrin_${folder}")
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "The library of src/${folder} is called ${expected}, not ${name}")
  endif()
  if(ARG_HEADER_ONLY)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  endif()
  set_property(TARGET ${name} PROPERTY TAVRIN_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY TAVRIN_CHECKED_TARGETS ${name})
endfunction()

# tavrin_add_executable(NAME OUTPUT_DIRECTORY SOURCES...): one of the bundle's
# programs, whose sources share a folder with the other programs' mains.
function(tavrin_add_executable name directory)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${directory}
    TAVRIN_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
  set_property(TARGET ${name} PROPERTY TAVRIN_SOURCES ${sources})
  set_property(GLOBAL APPEND PROPERTY TAVRIN_CHECKED_TARGETS ${name})
endfunction()

function(tavrin_write_layering_manifest path)
  get_property(names GLOBAL PROPERTY TAVRIN_CHECKED_TARGETS)
  set(entries)
  foreach(name IN LISTS names)
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${name} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${name} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links)
    endif()
    get_target_property(folder ${name} TAVRIN_FOLDER)
    get_target_property(sources ${name} TAVRIN_SOURCES)
    if(NOT sources)
      set(sources)
    endif()
    list(TRANSFORM links REPLACE "(.+)" "\"\\1\"")
    list(JOIN links ", " links)
    list(TRANSFORM sources REPLACE "(.+)" "\"\\1\"")
    list(JOIN sources ", " sources)
    list(APPEND entries
         "  {\"name\": \"${name}\", \"folder\": \"${folder}\", \"sources\": [${sources}], \"links\": [${links}]}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(WRITE ${path} "[\n${body}\n]\n")
endfunction()
