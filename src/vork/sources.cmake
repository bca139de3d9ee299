target_sources(veldranox_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/normalisation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protocol_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spectrum_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vanadium_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vork_multiple.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vork_single.cpp
)

# The two built-in vanadium tables are constant data generated at build time from their
# reference values (tools/vanadium).
set(VELDRANOX_VANADIUM_DATA ${CMAKE_CURRENT_BINARY_DIR}/generated/vanadium_table_data.cpp)
add_custom_command(
  OUTPUT ${VELDRANOX_VANADIUM_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND make_vanadium_tables ${VELDRANOX_VANADIUM_DATA}
  DEPENDS make_vanadium_tables
  COMMENT "Generating the built-in vanadium tables"
  VERBATIM)
target_sources(veldranox_logic PRIVATE ${VELDRANOX_VANADIUM_DATA})
