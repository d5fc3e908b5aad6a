# Fails when a file of src/ includes a header of a higher layer. Layers, bottom to top:
#   0 core                         preferences, router, configuration, log categories
#   1 protocol, library, platform  the servers, the library file, the outside world
#   1 episode/container            the video-source container (OpenSSL only)
#   2 ui                           screen framework and the shell
#   3 menu and the screens         catalogue, details, episode, comments, account, lists, settings
#   4 app (top level)              wiring: application, delegate, registry, start-up, tour
# A file may include its own layer and the ones below it. The screen folders of layer 3 stand
# side by side: one includes another's header only where it is named below, with the reason.
# Every include of our own names its folder ("ui/Screen.h", never "Screen.h").
# Screens are made through the factory only by the typed navigation and the application's start
# (screen_makers below): everything else opens a screen through ui/Navigation.h.
# It also fails when a QML file holds Arabic text outside a comment (check_qml_texts.cmake) and
# when a Q_PROPERTY is not FINAL (check_final_properties.cmake).
# Run: cmake -DSRC=<src folder> -P check_layers.cmake
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
function(layer_of path out)
  if(path MATCHES "^core/")
    set(rank 0)
  elseif(path MATCHES "^(protocol|library|platform|episode/container)/")
    set(rank 1)
  elseif(path MATCHES "^ui/")
    set(rank 2)
  elseif(path MATCHES "^(menu|catalogue|details|episode|comments|account|lists|settings)/")
    set(rank 3)
  elseif(path MATCHES "^app/" OR path STREQUAL "main.cpp")
    set(rank 4)
  else()
    set(rank -1)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Headers of a screen folder that other screen folders may include.
set(shared_screen_headers
  # The comment thread: the episode screen and the commented details screen both show it.
  comments/CommentThread.h
  # The account session and its changes: the settings screen signs out and renames, changes the
  # password and the picture of the account the sign-in screen opened.
  account/AccountSession.h
  account/AccountMaintenance.h)

# The files that may create screens through the factory.
set(screen_makers
  ui/Navigation.cpp
  # The first screen is made and loaded before the window exists.
  app/Application.cpp)

if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P check_layers.cmake")
endif()
get_filename_component(SRC ${SRC} ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(violations 0)
set(checked 0)
foreach(file ${files})
  layer_of(${file} own)
  if(own EQUAL -1)
    message(SEND_ERROR "${file}: in no layer; add its folder to check_layers.cmake")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(STRINGS ${SRC}/${file} bare REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+\"")
  foreach(line ${bare})
    message(SEND_ERROR "${file}: ${line} names no folder")
    math(EXPR violations "${violations} + 1")
  endforeach()
  if(NOT file IN_LIST screen_makers)
    file(STRINGS ${SRC}/${file} makers REGEX "factory(\\(\\))?(\\.|->)create\\(")
    foreach(line ${makers})
      message(SEND_ERROR "${file}: \"${line}\" creates a screen; open it through ui/Navigation.h")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endif()
  string(REGEX REPLACE "/.*$" "" own_folder "${file}")
  file(STRINGS ${SRC}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
    layer_of(${target} theirs)
    string(REGEX REPLACE "/.*$" "" their_folder "${target}")
    math(EXPR checked "${checked} + 1")
    if(own EQUAL 3 AND theirs EQUAL 3 AND NOT own_folder STREQUAL their_folder
        AND NOT target IN_LIST shared_screen_headers)
      message(SEND_ERROR "${file} includes \"${target}\": screen folders stand side by side (see shared_screen_headers)")
      math(EXPR violations "${violations} + 1")
    elseif(theirs EQUAL -1)
      message(SEND_ERROR "${file}: includes \"${target}\", which is in no layer")
      math(EXPR violations "${violations} + 1")
    elseif(theirs GREATER own)
      message(SEND_ERROR "${file} (layer ${own}) includes \"${target}\" (layer ${theirs}): dependencies point down only")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no include was checked under ${SRC}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/check_qml_texts.cmake)
check_qml_texts(${SRC} qml_texts)
if(qml_texts GREATER 0)
  message(FATAL_ERROR "${qml_texts} QML line(s) hold Arabic text: give it from the view's controller")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/check_final_properties.cmake)
check_final_properties(${SRC} open_properties)
if(open_properties GREATER 0)
  message(FATAL_ERROR "${open_properties} Q_PROPERTY declaration(s) without FINAL")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) break the layering")
endif()
message(STATUS "layers: ${checked} includes checked, all point down; no Arabic text in QML; every Q_PROPERTY FINAL")
