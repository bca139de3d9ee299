target_sources(veldranox_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/helmi_assignments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helmi_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helmi_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helmi_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helmi_spectrum.cpp
)
