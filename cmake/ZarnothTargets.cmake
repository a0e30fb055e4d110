# Shared compile settings for every target of the project.
function(zarnoth_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # Game arithmetic is fixed to plain 32-bit float products: never fuse them.
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  # GCC 12 reports "literal" + std::string as overlapping copies when inlined at -O2
  # (a false positive of its -Wrestrict); later GCCs do not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# zarnoth_engine_module(NAME SOURCES... [DEPS targets...])
# An engine module is a static library whose public headers live in
# engine/include/engine/<name>/.
function(zarnoth_engine_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(engine_${name} STATIC ${ARG_SOURCES})
  add_library(engine::${name} ALIAS engine_${name})
  zarnoth_defaults(engine_${name})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR}/engine/include
                                            PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Adds every existing subfolder named in the list. -DZARNOTH_MODULES="core;platform;..."
# limits a build to those module folders (for working on one module at a time).
set(ZARNOTH_MODULES "" CACHE STRING "Only these module folders (empty: all)")
function(zarnoth_add_existing)
  foreach(dir ${ARGN})
    if(ZARNOTH_MODULES AND NOT dir IN_LIST ZARNOTH_MODULES)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
