# Other programs find the installed libraries through CMake (find_package(pixmond CONFIG)) or
# pkg-config (pixmond, pixmond-render). Every path in these files is taken from the file's own
# place, so an installed prefix still works after it is moved or copied elsewhere.
include(CMakePackageConfigHelpers)

# The module and, where it is built, the render library, as pixmond::module and pixmond::render,
# with the headers of their include/ folders, which hold only the public ones.
# PIXMOND_INSTALLS_RENDER is read by the config template: only a prefix holding the render
# library asks for zlib.
set(libraries pixmond_module)
set(header_dirs ${PROJECT_SOURCE_DIR}/module/include/pixmond)
set_target_properties(pixmond_module PROPERTIES EXPORT_NAME module)
set(PIXMOND_INSTALLS_RENDER FALSE)
if(TARGET pixmond_render)
  set(PIXMOND_INSTALLS_RENDER TRUE)
  list(APPEND libraries pixmond_render)
  list(APPEND header_dirs ${PROJECT_SOURCE_DIR}/render/include/pixmond)
  set_target_properties(pixmond_render PROPERTIES EXPORT_NAME render)
endif()
install(TARGETS ${libraries} EXPORT pixmondTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${header_dirs} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
  FILES_MATCHING PATTERN "*.h")
# The GB18030 record API, one header made from the module's sources (module/CMakeLists.txt).
install(FILES ${PIXMOND_RECORD_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pixmond COMPONENT development)

set(PIXMOND_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pixmond)
install(EXPORT pixmondTargets NAMESPACE pixmond:: DESTINATION ${PIXMOND_CMAKE_DIR}
  COMPONENT development)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pixmondConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pixmondConfig.cmake
  INSTALL_DESTINATION ${PIXMOND_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pixmondConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pixmondConfig.cmake ${PROJECT_BINARY_DIR}/pixmondConfigVersion.cmake
  DESTINATION ${PIXMOND_CMAKE_DIR} COMPONENT development)

# pkg-config files name their prefix from ${pcfiledir}, the folder they are found in.
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix for pixmond.pc, not ${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH PIXMOND_PC_TO_PREFIX /${pkgconfig_dir} /)
string(REGEX REPLACE "/$" "" PIXMOND_PC_TO_PREFIX "${PIXMOND_PC_TO_PREFIX}")
set(pc_files pixmond)
if(PIXMOND_INSTALLS_RENDER)
  list(APPEND pc_files pixmond-render)
endif()
foreach(pc ${pc_files})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${pkgconfig_dir} COMPONENT development)
endforeach()
