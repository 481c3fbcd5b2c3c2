# The zip for Windows users (target windows_zip): torvo-pll.exe, a README.txt and the manual
# page as text, both with Windows line ends so that every editor there shows them as meant.

set(TORVO_PACKAGE_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the Windows zip is written")
set(TORVO_WINDOWS_ZIP ${TORVO_PACKAGE_DIR}/torvo-pll-${PROJECT_VERSION}-windows-x64.zip)
set(TORVO_ZIP_DIR ${CMAKE_BINARY_DIR}/zip)

configure_file(packaging/windows/README.txt.in ${TORVO_ZIP_DIR}/README.txt @ONLY
               NEWLINE_STYLE CRLF)

# The manual as `man` shows it, without the terminal's bold and underline, and without
# hyphenated words, which a text file would keep split.
find_program(TORVO_GROFF groff REQUIRED)
add_custom_command(OUTPUT ${TORVO_ZIP_DIR}/torvo-pll.txt
    COMMAND sh -c "\"$0\" -man -rHY=0 -Tutf8 -P-cbou \"$1\" | sed 's/$/\\r/' > \"$2\""
            ${TORVO_GROFF} ${PROJECT_SOURCE_DIR}/packaging/torvo-pll.1
            ${TORVO_ZIP_DIR}/torvo-pll.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/torvo-pll.1
    VERBATIM)

# -X leaves out the build machine's owners and times beyond the zip's own; -j the folders.
find_program(TORVO_ZIP zip REQUIRED)
add_custom_command(OUTPUT ${TORVO_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TORVO_WINDOWS_ZIP}
    COMMAND ${TORVO_ZIP} -X -j -q ${TORVO_WINDOWS_ZIP} $<TARGET_FILE:torvo-pll>
            ${TORVO_ZIP_DIR}/README.txt ${TORVO_ZIP_DIR}/torvo-pll.txt
    DEPENDS torvo-pll ${TORVO_ZIP_DIR}/README.txt ${TORVO_ZIP_DIR}/torvo-pll.txt
    VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${TORVO_WINDOWS_ZIP})
