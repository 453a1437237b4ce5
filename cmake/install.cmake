# Installation and the release archive.
#
#   cmake --install build/native --prefix /opt/kestrovan
#     bin/Kestrovan, bin/kestrovan-passwd
#     share/kestrovan/examples/...       profile, listings, settings, landscape
#     share/doc/Kestrovan/...            the administrator's README and guide,
#                                        and SAP-user.md
#
# On Windows (the mingw builds) everything lands flat in one folder, as it goes
# into PRTG's "Custom Sensors\EXEXML" folder, and `cpack` packs it as a ZIP:
# Kestrovan-<version>-windows-x64.zip or -windows-x86.zip. There every text
# file (the Markdown and the examples) has CR LF line ends, for Notepad; the
# sensor reads LF and CR LF alike.
#
# The README installed is the administrator's (docs/README-admin.md), not the
# repository's README.md, which is for developers. SAP-user.md, the page for
# the SAP Basis team, is the guide's chapter between its "SAP-user.md" marks,
# taken out at build time (guide_chapter.cmake): the guide is its one source.
include(GNUInstallDirs)

set(KESTROVAN_EXAMPLES
  ${PROJECT_SOURCE_DIR}/examples/PRD.P00
  ${PROJECT_SOURCE_DIR}/examples/SapSim.ini
  ${PROJECT_SOURCE_DIR}/examples/Tallisan.Prf
  "${PROJECT_SOURCE_DIR}/examples/SAP Tallisan.Gbl"
  ${PROJECT_SOURCE_DIR}/examples/Kestrovan.ini)
set(KESTROVAN_ADMIN_README ${PROJECT_SOURCE_DIR}/docs/README-admin.md)
set(KESTROVAN_GUIDE ${PROJECT_SOURCE_DIR}/docs/guide.md)

# The guide's chapter as its own file, in `folder`, with CR LF line ends when
# `crlf` is ON; appends the file to the list named `list`.
function(kestrovan_sap_user folder crlf list)
  set(page ${folder}/SAP-user.md)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DIN=${KESTROVAN_GUIDE} -DOUT=${page} -DNAME=SAP-user.md
            -DCRLF=${crlf} -P ${PROJECT_SOURCE_DIR}/cmake/guide_chapter.cmake
    DEPENDS ${KESTROVAN_GUIDE} ${PROJECT_SOURCE_DIR}/cmake/guide_chapter.cmake
    VERBATIM)
  set(${list} ${${list}} ${page} PARENT_SCOPE)
endfunction()

if(WIN32)
  # CR LF copies of the text files, made at build time from the sources.
  set(crlf_folder ${CMAKE_BINARY_DIR}/crlf)
  set(crlf_examples)
  set(crlf_docs)
  function(kestrovan_crlf_copy source copy list)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${copy}
              -P ${PROJECT_SOURCE_DIR}/cmake/crlf_copy.cmake
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/crlf_copy.cmake
      VERBATIM)
    set(${list} ${${list}} ${copy} PARENT_SCOPE)
  endfunction()
  foreach(example IN LISTS KESTROVAN_EXAMPLES)
    get_filename_component(name "${example}" NAME)
    kestrovan_crlf_copy("${example}" "${crlf_folder}/examples/${name}" crlf_examples)
  endforeach()
  kestrovan_crlf_copy(${KESTROVAN_ADMIN_README} ${crlf_folder}/README.md crlf_docs)
  kestrovan_crlf_copy(${KESTROVAN_GUIDE} ${crlf_folder}/guide.md crlf_docs)
  kestrovan_sap_user(${crlf_folder} ON crlf_docs)
  add_custom_target(kestrovan_crlf_texts ALL DEPENDS ${crlf_examples} ${crlf_docs})

  install(TARGETS Kestrovan kestrovan-passwd RUNTIME DESTINATION .)
  install(FILES ${crlf_examples} DESTINATION examples)
  install(FILES ${crlf_docs} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  # One archive a bitness: the sensor must match the librfc32.dll it loads.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME "Kestrovan-${PROJECT_VERSION}-windows-x64")
  else()
    set(CPACK_PACKAGE_FILE_NAME "Kestrovan-${PROJECT_VERSION}-windows-x86")
  endif()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  install(TARGETS Kestrovan kestrovan-passwd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${KESTROVAN_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrovan/examples)
  install(FILES ${KESTROVAN_ADMIN_README} DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)
  install(FILES ${KESTROVAN_GUIDE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Also what the sentence-length test reads (KESTROVAN_SAP_USER).
  set(sap_user)
  kestrovan_sap_user(${CMAKE_BINARY_DIR}/docs OFF sap_user)
  set(KESTROVAN_SAP_USER ${sap_user})
  add_custom_target(kestrovan_sap_user_page ALL DEPENDS ${KESTROVAN_SAP_USER})
  install(FILES ${KESTROVAN_SAP_USER} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_NAME Kestrovan)
set(CPACK_PACKAGE_VENDOR Kestrovan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PRTG sensor for the ABAP dictionary of SAP systems on DB2 for IBM i")
include(CPack)
