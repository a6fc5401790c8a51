# Writes a C++ source that holds text files as constants of the program, run at build time:
#   cmake -P cmake/embed_text.cmake OUTPUT HEADER NAME FILE [NAME FILE ...]
# Each NAME becomes the std::string_view NAME, declared extern in HEADER, with FILE's
# bytes. A file that cannot be read stops the build.
if(CMAKE_ARGC LESS 7 OR NOT CMAKE_ARGC MATCHES "[13579]$")
  message(FATAL_ERROR "usage: cmake -P embed_text.cmake OUTPUT HEADER NAME FILE [NAME FILE ...]")
endif()
set(output ${CMAKE_ARGV3})
set(header ${CMAKE_ARGV4})
set(text "// Generated at build time by cmake/embed_text.cmake.\n#include \"${header}\"\n\nnamespace quorvantix {\n")
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 5 ${last} 2)
  math(EXPR file_index "${index} + 1")
  set(name ${CMAKE_ARGV${index}})
  set(file ${CMAKE_ARGV${file_index}})
  file(READ ${file} bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR length "${digits} / 2")
  # Every byte as a hexadecimal escape, 16 to a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${bytes}")
  string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 16 line)
  string(REGEX REPLACE "(${line})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND text "\n// ${file}\nextern const std::string_view ${name}{\n    \"${escaped}\",\n    ${length}};\n")
endforeach()
string(APPEND text "\n}  // namespace quorvantix\n")
file(WRITE ${output}.part "${text}")
file(RENAME ${output}.part ${output})
