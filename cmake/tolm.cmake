# tolm_library(NAME DIR [EXCLUDE subdir-or-file...] [SOURCES extra...] DEPS target...)
# One static library per subsystem: every .cpp under DIR, less the excluded
# sub-folders (which belong to another library) and files (a program's main).
function(tolm_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;SOURCES;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${dir}/${excluded}(/|$)")
  endforeach()
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TOLM_LIBRARIES ${name})
endfunction()

# Every library of the project, for tools that may use any of them
# (fuzz targets, benchmarks).
function(tolm_all_libraries out)
  get_property(libraries GLOBAL PROPERTY TOLM_LIBRARIES)
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
