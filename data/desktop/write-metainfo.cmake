# Writes the AppStream metainfo from its template: cmake -DIN=... -DOUT=... -DVERSION=...
# [-DSCREENSHOT_BASE=https://...] -P write-metainfo.cmake. The screenshots are listed only when
# a base address for them is given (the README's three, under that address).
foreach(var IN ITEMS IN OUT VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "write-metainfo.cmake: ${var} is not set")
  endif()
endforeach()
set(TAVLORA_VERSION "${VERSION}")
set(TAVLORA_METAINFO_SCREENSHOTS "")
if(SCREENSHOT_BASE)
  string(REGEX REPLACE "/+$" "" base "${SCREENSHOT_BASE}")
  set(shots
    "home.png|The home feed: the titles in fashion and the newest episodes"
    "details.png|A title with its episodes"
    "player.png|An episode playing in the window")
  set(TAVLORA_METAINFO_SCREENSHOTS "  <screenshots>\n")
  set(type " type=\"default\"")
  foreach(shot IN LISTS shots)
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 file)
    list(GET parts 1 caption)
    string(APPEND TAVLORA_METAINFO_SCREENSHOTS
      "    <screenshot${type}>\n      <caption>${caption}</caption>\n      <image>${base}/${file}</image>\n    </screenshot>\n")
    set(type "")
  endforeach()
  string(APPEND TAVLORA_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file("${IN}" "${OUT}" @ONLY)
