# The fonts of the PC layer: Debian's console fonts (package
# console-setup-linux) turned into a C++ source at build time by
# tools/fontgen. Uni2-VGA16 and Uni2-VGA8 are the fonts; FullGreek-VGA16
# and FullGreek-VGA8 lend the glyphs that the Uni2 fonts lack (see
# fonts.cpp). Sets RN_FONT_SOURCES for the pc library.
find_package(ZLIB REQUIRED)

set(RN_FONT_ARGS "")
set(RN_FONT_FILES "")
foreach(font IN ITEMS text16:Uni2-VGA16 text16_extra:FullGreek-VGA16
                      graph8:Uni2-VGA8 graph8_extra:FullGreek-VGA8)
  string(REPLACE ":" ";" parts ${font})
  list(GET parts 0 name)
  list(GET parts 1 file)
  find_file(RN_FONT_${name} ${file}.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH)
  if(NOT RN_FONT_${name})
    message(FATAL_ERROR "The console font ${file} is missing "
                        "(Debian package console-setup-linux; run scripts/setup).")
  endif()
  list(APPEND RN_FONT_ARGS ${name}=${RN_FONT_${name}})
  list(APPEND RN_FONT_FILES ${RN_FONT_${name}})
endforeach()

add_executable(rn_fontgen ${CMAKE_CURRENT_LIST_DIR}/tools/fontgen.cpp)
target_link_libraries(rn_fontgen PRIVATE ZLIB::ZLIB)

set(RN_FONT_DATA ${CMAKE_CURRENT_BINARY_DIR}/font_data.cpp)
add_custom_command(
  OUTPUT ${RN_FONT_DATA}
  COMMAND rn_fontgen ${RN_FONT_DATA} ${RN_FONT_ARGS}
  DEPENDS rn_fontgen ${RN_FONT_FILES}
  COMMENT "Building the console fonts into font_data.cpp"
  VERBATIM)
set(RN_FONT_SOURCES ${RN_FONT_DATA})
