# Installation in the freedesktop places and the Debian package (make package).

set(TORVO_PACKAGE torvo-pll-filter)
set(TORVO_APP_ID io.torvo.PllFilter)
set(TORVO_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TORVO_PACKAGE})

install(TARGETS torvo-pll-filter torvo-pll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES res/${TORVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES res/${TORVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY res/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)

# Debian wants the changelog and the manual page compressed, reproducibly (no name, no time).
set(TORVO_GZIPPED)
foreach(source packaging/changelog packaging/${TORVO_PACKAGE}.1 packaging/torvo-pll.1)
    get_filename_component(name ${source} NAME)
    set(gz ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${gz}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND TORVO_GZIPPED ${gz})
endforeach()
add_custom_target(torvo_packaging_files ALL DEPENDS ${TORVO_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright
        DESTINATION ${TORVO_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TORVO_PACKAGE}.1.gz
              ${CMAKE_BINARY_DIR}/packaging/torvo-pll.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME ${TORVO_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Torvo")
set(CPACK_PACKAGE_CONTACT "Torvo Developers <developers@torvo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PLL loop filter calculator for Torvo microcontrollers")
set(CPACK_PACKAGE_DESCRIPTION
    "Designs the passive loop filter of the PLL clock multiplier of the Torvo\n"
    "microcontroller family. From the oscillator frequency and the REFDV and\n"
    "SYNR register values it shows the bus frequency while you type, and designs\n"
    "the filter's R, C and Cp, snapped to preferred values, with an estimate of\n"
    "the lock time.\n"
    "\n"
    "The command torvo-pll designs the same filter without a display, analyses\n"
    "the loop the fitted parts make (damping, phase margin, overshoot, settling\n"
    "time, tolerance ranges) and prints its curves as CSV or JSON for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME ${TORVO_PACKAGE}_${PROJECT_VERSION}_amd64)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://torvo.example/pll-filter")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
