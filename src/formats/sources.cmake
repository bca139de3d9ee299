target_sources(veldranox_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gsas_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsas_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/maud_script.cpp
)
