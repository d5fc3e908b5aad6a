# Part of the layers check: every Q_PROPERTY of src/ is FINAL. The QML compiler turns a binding
# into C++ only when no subclass can shadow the properties it reads; one that is not FINAL sends
# every binding reading it through the JavaScript engine instead.
# check_final_properties(<src folder> <out>) sets <out> to the number of Q_PROPERTY declarations
# under the folder without FINAL, each reported as file: declaration.

function(check_final_properties src out)
  file(GLOB_RECURSE headers RELATIVE ${src} ${src}/*.h)
  set(found 0)
  foreach(file ${headers})
    file(READ ${src}/${file} content)
    # A declaration may span lines; none holds a parenthesis of its own.
    string(REGEX MATCHALL "Q_PROPERTY\\([^)]*\\)" declarations "${content}")
    foreach(declaration IN LISTS declarations)
      if(NOT declaration MATCHES "[ \t\n]FINAL[ \t\n]*\\)$")
        string(REGEX REPLACE "[ \t\n]+" " " shown "${declaration}")
        message(SEND_ERROR "${file}: ${shown} is not FINAL")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
