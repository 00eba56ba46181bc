# What a code's text holds (code_content.cpp): plain C++ over the module's UTF-8 check, a library
# of its own so that the fuzz targets build it without the window.
if(NOT TARGET pixmond_code_content)
  add_library(pixmond_code_content STATIC ${CMAKE_CURRENT_LIST_DIR}/code_content.cpp)
  target_include_directories(pixmond_code_content PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(pixmond_code_content PUBLIC pixmond::module)
endif()
