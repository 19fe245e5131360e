# The game's layers, enforced by the build (tools/layers.txt, lowest first; see its comments).
#
# floppet_check_layers(), called once at the end of the root CMakeLists.txt (after every
# add_subdirectory), does two things when FLOPPET_CHECK_LAYERS is ON:
# - at configure time, every library target defined in a folder of the table may link (its
#   LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES) only floppet_*/engine_* targets of its own folder
#   or of folders on lower lines; anything else stops the configure, naming both targets and layers.
#   A target's folder is the top-level folder of its SOURCE_DIR.
# - it adds the build step floppet_check_includes: tools/check-includes.sh over the tree, run again
#   only when a source or header of a code folder (or the table, or the check) changes, and made a
#   dependency of every library target of the code folders, so `cmake --build` fails on an upward
#   include before anything compiles.

option(FLOPPET_CHECK_LAYERS "Refuse links and includes against tools/layers.txt (configure check and build step)" ON)

# Sets _floppet_layer_folders (every folder of the table, lowest first) and _floppet_rank_<folder>
# in the caller's scope.
macro(_floppet_read_layers)
  set(_floppet_layer_folders "")
  file(STRINGS "${FLOPPET_ROOT}/tools/layers.txt" _floppet_layer_lines)
  set(_floppet_layer_rank 0)
  foreach(_line IN LISTS _floppet_layer_lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    math(EXPR _floppet_layer_rank "${_floppet_layer_rank} + 1")
    string(REGEX REPLACE "[ \t]+" ";" _names "${_line}")
    foreach(_name IN LISTS _names)
      list(APPEND _floppet_layer_folders ${_name})
      set(_floppet_rank_${_name} ${_floppet_layer_rank})
    endforeach()
  endforeach()
endmacro()

# Every build-system target defined in <dir> and below it.
function(_floppet_targets_below dir out)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _floppet_targets_below("${_sub}" _below)
    list(APPEND _targets ${_below})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The top-level folder a target was defined in ("" for the root itself).
function(_floppet_target_folder target out)
  get_target_property(_aliased ${target} ALIASED_TARGET)
  if(_aliased)
    set(target ${_aliased})
  endif()
  get_target_property(_dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH _rel "${FLOPPET_ROOT}" "${_dir}")
  string(REGEX REPLACE "/.*" "" _top "${_rel}")
  set(${out} "${_top}" PARENT_SCOPE)
endfunction()

function(floppet_check_layers)
  if(NOT FLOPPET_CHECK_LAYERS)
    message(STATUS "Layers: not checked (FLOPPET_CHECK_LAYERS is OFF)")
    return()
  endif()
  _floppet_read_layers()
  _floppet_targets_below("${FLOPPET_ROOT}" _all)

  # The library targets of the code folders, with their rank.
  set(_libraries "")
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    _floppet_target_folder(${_t} _folder)
    if(NOT DEFINED _floppet_rank_${_folder})
      continue()
    endif()
    list(APPEND _libraries ${_t})
  endforeach()

  # 1. Links.
  set(_bad "")
  foreach(_t IN LISTS _libraries)
    _floppet_target_folder(${_t} _folder)
    set(_rank ${_floppet_rank_${_folder}})
    get_target_property(_type ${_t} TYPE)
    set(_links "")
    foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_items ${_t} ${_prop})
      if(_items)
        list(APPEND _links ${_items})
      endif()
    endforeach()
    set(_seen "")
    foreach(_item IN LISTS _links)
      # A private dependency of a static library appears in its interface as $<LINK_ONLY:x>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:([^<>]+)>$" "\\1" _item "${_item}")
      if(NOT _item MATCHES "^(floppet|engine)_" OR _item MATCHES "[$<>]" OR NOT TARGET ${_item})
        continue()
      endif()
      if(_item IN_LIST _seen)
        continue()
      endif()
      list(APPEND _seen ${_item})
      _floppet_target_folder(${_item} _dep_folder)
      if(_dep_folder STREQUAL _folder)
        continue()
      endif()
      if(NOT DEFINED _floppet_rank_${_dep_folder})
        list(APPEND _bad "  ${_t} (${_folder}, rank ${_rank}) links ${_item} (${_dep_folder}, outside the layer table)")
      elseif(NOT _floppet_rank_${_dep_folder} LESS _rank)
        list(APPEND _bad "  ${_t} (${_folder}, rank ${_rank}) links ${_item} (${_dep_folder}, rank ${_floppet_rank_${_dep_folder}})")
      endif()
    endforeach()
  endforeach()
  if(_bad)
    list(LENGTH _bad _count)
    string(REPLACE ";" "\n" _text "${_bad}")
    message(FATAL_ERROR "Layers: ${_count} link(s) against tools/layers.txt; a library links only "
      "targets of its own folder or of folders on lower lines:\n${_text}\n"
      "(configure with -DFLOPPET_CHECK_LAYERS=OFF to build anyway)")
  endif()

  # 2. The include check as a build step, run again only when a source changes.
  set(_globs "")
  foreach(_f IN LISTS _floppet_layer_folders)
    foreach(_ext h hpp cpp cc c inl)
      list(APPEND _globs "${FLOPPET_ROOT}/${_f}/*.${_ext}")
    endforeach()
  endforeach()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_globs})
  find_program(FLOPPET_BASH bash REQUIRED)
  set(_stamp "${CMAKE_BINARY_DIR}/floppet_check_includes.stamp")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND "${FLOPPET_BASH}" "${FLOPPET_ROOT}/tools/check-includes.sh" "${FLOPPET_ROOT}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${_stamp}"
    DEPENDS ${_sources} "${FLOPPET_ROOT}/tools/layers.txt" "${FLOPPET_ROOT}/tools/check-includes.sh"
            "${FLOPPET_ROOT}/tools/check_includes.py"
    COMMENT "Checking includes against tools/layers.txt (tools/check-includes.sh)"
    VERBATIM)
  add_custom_target(floppet_check_includes DEPENDS "${_stamp}")
  foreach(_t IN LISTS _libraries)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${_t} floppet_check_includes)
    endif()
  endforeach()
  list(LENGTH _libraries _count)
  message(STATUS "Layers: the links of ${_count} libraries follow tools/layers.txt; the build checks the includes")
endfunction()
