# Debian packages, made by `cpack -G DEB` in the build folder:
#   pixmond      the window, pixmond-cli and its manual page, the desktop entry and icon, and
#                the batch page (the "runtime" install component);
#   pixmond-dev  the headers, static libraries, CMake package and pkg-config files (the
#                "development" component).
# The programs' dependencies are read from their binaries by dpkg-shlibdeps; only what the
# binaries cannot show is declared below.

# Each package carries its Debian changelog (compressed, as Debian keeps it), its copyright file
# (Pixmond is MIT-licensed: LICENSE) and the notices of the libraries the programs use.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^pixmond \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog must start with an entry for ${PROJECT_VERSION}: ${changelog_head}")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(pixmond_debian_changelog ALL DEPENDS ${changelog_gz})
foreach(component runtime development)
  if(component STREQUAL runtime)
    set(package pixmond)
  else()
    set(package pixmond-dev)
  endif()
  install(FILES ${changelog_gz} ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
    ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME pixmond)
set(CPACK_PACKAGE_VENDOR "Pixmond")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 2f8b7702 maintainers <maintainers@users.noreply.c-seed-2f8b7702.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime development)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME pixmond)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "QR-code maker for people who write Chinese
Pixmond turns a text into a QR-code picture. Chinese texts are carried as
their UTF-8 or GB18030 bytes; the level, size and colours are chosen freely.
This package holds the window (pixmond), the command line (pixmond-cli),
which writes BMP, PNG, SVG and terminal pictures and reads codes back from
pictures, and the batch page, which makes many codes in a web browser.")
# zbar is opened on the first code read rather than linked, so dpkg-shlibdeps cannot see it: its
# package is the one holding the library the reader opens. The window needs a Qt platform
# plugin and a Chinese font, which no binary names either.
find_program(PIXMOND_DPKG_QUERY dpkg-query)
if(PIXMOND_ZBAR_LIBRARY AND PIXMOND_DPKG_QUERY)
  find_library(PIXMOND_ZBAR_FILE NAMES ${PIXMOND_ZBAR_LIBRARY} REQUIRED)
  file(REAL_PATH ${PIXMOND_ZBAR_FILE} zbar_file)
  execute_process(COMMAND ${PIXMOND_DPKG_QUERY} --search ${zbar_file}
    OUTPUT_VARIABLE zbar_owner RESULT_VARIABLE zbar_status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT zbar_status EQUAL 0 OR NOT zbar_owner MATCHES "^([^:, ]+)[^ ]*: ")
    message(FATAL_ERROR "No Debian package holds ${zbar_file} (dpkg-query said: ${zbar_owner})")
  endif()
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
endif()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME pixmond-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "QR-code maker for people who write Chinese (development files)
Pixmond's encoder and picture writers as static C++20 libraries:
pixmond::Encode turns a UTF-8 text into an immutable QR symbol, and
pixmond::render writes it as BMP, PNG, SVG or terminal text. Programs find
them with find_package(pixmond CONFIG) (targets pixmond::module and
pixmond::render) or pkg-config (pixmond, pixmond-render).")
# Whoever links the render library links zlib, which pixmondConfig.cmake and pixmond-render.pc
# look for.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "zlib1g-dev")

include(CPack)
