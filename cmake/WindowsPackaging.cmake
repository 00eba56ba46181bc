# The Windows packages' files: the "runtime" install component, all in one folder, the programs
# at its top: pixmond.exe, pixmond-cli.exe, the zbar DLL, the batch
# page in web\, the icon, and the licence, the third-party notices and zbar's LGPL with Windows'
# line ends, for a user who opens them in Notepad. `cpack -G ZIP` in the build folder makes the
# portable zip of them, pixmond-<version>-windows-x64.zip with one folder of that name inside;
# scripts/windows-package installs the same component into a folder for the installer (NSIS).

# zbar is a DLL beside the programs, as its licence asks (scripts/windows-libraries builds it).
file(GLOB zbar_dlls ${PIXMOND_WINDOWS_PREFIX}/bin/*zbar*.dll)
if(NOT zbar_dlls)
  message(FATAL_ERROR "No zbar DLL in ${PIXMOND_WINDOWS_PREFIX}/bin: scripts/windows-libraries builds it")
endif()
install(FILES ${zbar_dlls} DESTINATION . COMPONENT runtime)

set(texts_dir ${PROJECT_BINARY_DIR}/windows-texts)
set(texts)
foreach(pair "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt"
             "${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt|THIRD-PARTY-NOTICES.txt"
             "/usr/share/common-licenses/LGPL-2.1|LGPL-2.1.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${texts_dir}/${to}
    COMMAND ${CMAKE_COMMAND} -DIN=${from} -DOUT=${texts_dir}/${to} -P ${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake
    DEPENDS ${from} ${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake
    COMMENT "Writing ${to} with Windows' line ends")
  list(APPEND texts ${texts_dir}/${to})
endforeach()
add_custom_target(pixmond_windows_texts ALL DEPENDS ${texts})
install(FILES ${texts} DESTINATION . COMPONENT runtime)

set(CPACK_PACKAGE_NAME pixmond)
set(CPACK_PACKAGE_VENDOR "Pixmond")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME pixmond-${PROJECT_VERSION}-windows-x64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
