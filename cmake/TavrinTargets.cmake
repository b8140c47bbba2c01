# One folder, one library. The folders of src/ and their order bottom up are
# written once, in TAVRIN_LIBRARY_FOLDERS (cmake/Layers.cmake); a library may
# link only libraries that come before it, and its target_link_libraries line
# is the whole of what its files may include. tavrin_write_layering_manifest
# records the order and every target's folder and links for the layering check
# (tools/check_layering.py), which fails on an include of a library that is not
# linked, on a link that goes up or sideways out of the order, on a cycle, and
# on a link a program must not carry.

function(tavrin_record_target name kind)
  set_property(TARGET ${name} PROPERTY TAVRIN_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${name} PROPERTY TAVRIN_KIND ${kind})
  set_property(GLOBAL APPEND PROPERTY TAVRIN_CHECKED_TARGETS ${name})
endfunction()

# A unity batch includes source files as if they were headers, and GCC takes a
# type that uses one of the file's anonymous namespace for a header's fault.
# For the tests and benchmarks, whose files keep their fixtures there.
function(tavrin_allow_unity_batches target)
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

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
  tavrin_record_target(${name} library)
endfunction()

# tavrin_add_executable(NAME OUTPUT_DIRECTORY SOURCES...): one of the bundle's
# programs, whose sources share a folder with the other programs' mains.
function(tavrin_add_executable name directory)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${directory})
  list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
  set_property(TARGET ${name} PROPERTY TAVRIN_SOURCES ${sources})
  tavrin_record_target(${name} program)
endfunction()

# tavrin_forbid_links(TARGET NAME...): TARGET must not carry NAME, a project
# library or an outside one, through any chain of links.
function(tavrin_forbid_links target)
  set_property(TARGET ${target} APPEND PROPERTY TAVRIN_FORBIDDEN ${ARGN})
endfunction()

# tavrin_allow_includes(TARGET FOLDER...): TARGET's files may include headers of
# FOLDER, a folder of the repository that is no library (the fuzzers' checks).
function(tavrin_allow_includes target)
  set_property(TARGET ${target} APPEND PROPERTY TAVRIN_INCLUDE_FOLDERS ${ARGN})
endfunction()

function(tavrin_json_list output)
  list(TRANSFORM ARGN REPLACE "(.+)" "\"\\1\"")
  list(JOIN ARGN ", " joined)
  set(${output} "[${joined}]" PARENT_SCOPE)
endfunction()

function(tavrin_target_property output name property)
  get_target_property(value ${name} ${property})
  if(NOT value)
    set(value)
  endif()
  set(${output} ${value} PARENT_SCOPE)
endfunction()

function(tavrin_write_layering_manifest path)
  get_property(names GLOBAL PROPERTY TAVRIN_CHECKED_TARGETS)
  set(entries)
  foreach(name IN LISTS names)
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      tavrin_target_property(links ${name} INTERFACE_LINK_LIBRARIES)
    else()
      tavrin_target_property(links ${name} LINK_LIBRARIES)
    endif()
    tavrin_target_property(folder ${name} TAVRIN_FOLDER)
    tavrin_target_property(kind ${name} TAVRIN_KIND)
    tavrin_target_property(sources ${name} TAVRIN_SOURCES)
    tavrin_target_property(forbidden ${name} TAVRIN_FORBIDDEN)
    tavrin_target_property(include_folders ${name} TAVRIN_INCLUDE_FOLDERS)
    tavrin_json_list(links ${links})
    tavrin_json_list(sources ${sources})
    tavrin_json_list(forbidden ${forbidden})
    tavrin_json_list(include_folders ${include_folders})
    list(APPEND entries
         "    {\"name\": \"${name}\", \"kind\": \"${kind}\", \"folder\": \"${folder}\", \"sources\": ${sources}, \"links\": ${links}, \"forbidden\": ${forbidden}, \"includes\": ${include_folders}}")
  endforeach()
  list(JOIN entries ",\n" body)
  tavrin_json_list(order ${TAVRIN_LIBRARY_FOLDERS})
  file(WRITE ${path} "{\n  \"root\": \"${PROJECT_SOURCE_DIR}\",\n  \"order\": ${order},\n  \"targets\": [\n${body}\n  ]\n}\n")
endfunction()
