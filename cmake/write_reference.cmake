# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the command-line reference of the user guide from the tool itself: its --help and each
# command's, whose option lines the parameter tables print, so the page cannot drift from them.
# Run by the build: cmake -DCLI=... -DOUTPUT=... -P write_reference.cmake
set(text "# Command-line reference\n\nWhat `veldranox-cli --help` and each command's `--help` print; `man veldranox-cli`\nsays the same at more length. Made by the build from the tool itself.\n")
foreach(command "" vork helmi sum inspect polefigure)
  if(command STREQUAL "")
    set(arguments --help)
    set(title "veldranox-cli")
  else()
    set(arguments ${command} --help)
    set(title "veldranox-cli ${command}")
  endif()
  execute_process(COMMAND ${CLI} ${arguments} OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${arguments} failed")
  endif()
  string(APPEND text "\n## ${title}\n\n```text\n${help}```\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
