# Part of the layers check: a QML view holds no Arabic text, its controller decides every text.
# check_qml_texts(<src folder> <out>) sets <out> to the number of QML lines under the folder with
# an Arabic letter (U+0600 to U+06FF) outside a // comment, each reported as file:line.

# UTF-8 writes every letter of U+0600 to U+06FF with a first byte from 0xD8 to 0xDB, and no other
# character starts with one of those bytes.
string(ASCII 216 217 218 219 _arabic_lead_bytes)
set(_arabic_letter "[${_arabic_lead_bytes}]")

function(check_qml_texts src out)
  file(GLOB_RECURSE qml_files RELATIVE ${src} ${src}/*.qml)
  set(found 0)
  foreach(file ${qml_files})
    file(READ ${src}/${file} content)
    if(NOT content MATCHES "${_arabic_letter}")
      continue()
    endif()
    # One list element per line: the characters CMake's lists treat specially are masked first.
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "[" "<open>" content "${content}")
    string(REPLACE "]" "<close>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # The code before a // that is not inside a string.
      string(REGEX REPLACE "^(([^\"'/]|\"[^\"]*\"|'[^']*'|/[^/])*)//.*$" "\\1" code "${line}")
      if(code MATCHES "${_arabic_letter}")
        message(SEND_ERROR "${file}:${number}: Arabic text in a QML file; its controller gives the text")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
