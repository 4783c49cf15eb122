# Precompiled headers (GCC). One header is compiled once and reused by every
# target; GCC takes it only where the compile flags agree, so the host is
# given the flags all targets share: the Qt include folders without the
# per-module definitions. A target with a definition that changes the
# system headers (Object gets _LARGEFILE64_SOURCE from libpq and curl)
# compiles its own.
add_library(MorvendoPch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
target_link_libraries(MorvendoPch PRIVATE Qt6::Core)
target_include_directories(MorvendoPch PRIVATE
  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
set_target_properties(MorvendoPch PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_precompile_headers(MorvendoPch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch.h)

function(morvendo_pch_in_dir dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target STREQUAL "MorvendoPch")
      continue()
    endif()
    if(target STREQUAL "Object")
      target_precompile_headers(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_core.h)
    else()
      target_precompile_headers(${target} REUSE_FROM MorvendoPch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    morvendo_pch_in_dir(${sub})
  endforeach()
endfunction()
morvendo_pch_in_dir(${PROJECT_SOURCE_DIR})
