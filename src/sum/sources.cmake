target_sources(veldranox_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detector_coefficients.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sum_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summation.cpp
)
