# The article generator shared by the tests, the benchmarks and the fill tool.
if(NOT TARGET iv_articlegen)
  add_library(iv_articlegen STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ArticleGenerator.cpp ${CMAKE_CURRENT_LIST_DIR}/ArticleGenerator.h)
  target_include_directories(iv_articlegen PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(iv_articlegen PUBLIC itemvault_startup Qt6::Sql)
  set_target_properties(iv_articlegen PROPERTIES UNITY_BUILD OFF)
endif()
