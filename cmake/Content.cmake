# The content the programs of the build tree read, at the place the installed
# layout gives it: OUTPOST_CONTENT_BESIDE_PROGRAM, relative to the programs'
# folder, is the installed path from the programs (OUTPOST_PROGRAM_DIR: games/
# or bin/) to the content
# (share/outpost/). In the build tree every program lives in its own folder
# under apps/, so one folder at the same relative place serves all of them:
# OUTPOST_BUILD_CONTENT_DIR, whose entries link to the source tree's content/
# (edits there show at the next run), beside locale/, the message catalogues
# compiled from content/locale/*.po.
#
# Targets: outpost_catalogues (part of all) compiles the catalogues with
# msgfmt; pot writes the translators' template outpost.pot into the build
# folder (scripts/texts_to_po.py pot).
cmake_path(ABSOLUTE_PATH OUTPOST_PROGRAM_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE OUTPUT_VARIABLE program_dir)
file(RELATIVE_PATH OUTPOST_CONTENT_BESIDE_PROGRAM ${program_dir} ${CMAKE_INSTALL_FULL_DATADIR}/outpost)
cmake_path(ABSOLUTE_PATH OUTPOST_CONTENT_BESIDE_PROGRAM BASE_DIRECTORY ${CMAKE_BINARY_DIR}/apps/program
           NORMALIZE OUTPUT_VARIABLE OUTPOST_BUILD_CONTENT_DIR)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${OUTPOST_BUILD_CONTENT_DIR} NORMALIZE inside_build_tree)
if(NOT inside_build_tree)
  message(WARNING "The install folders put the content outside the build tree "
                  "(${OUTPOST_CONTENT_BESIDE_PROGRAM} from the programs): run the programs "
                  "of this build folder with --content ${CMAKE_BINARY_DIR}/content")
  set(OUTPOST_BUILD_CONTENT_DIR ${CMAKE_BINARY_DIR}/content)
endif()
# Build trees made before the catalogues linked the whole folder.
if(IS_SYMLINK ${OUTPOST_BUILD_CONTENT_DIR})
  file(REMOVE ${OUTPOST_BUILD_CONTENT_DIR})
endif()
file(MAKE_DIRECTORY ${OUTPOST_BUILD_CONTENT_DIR})
file(GLOB content_entries RELATIVE ${PROJECT_SOURCE_DIR}/content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
foreach(entry ${content_entries})
  if(NOT entry STREQUAL "locale")
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content/${entry} ${OUTPOST_BUILD_CONTENT_DIR}/${entry} SYMBOLIC)
  endif()
endforeach()

find_program(OUTPOST_MSGFMT msgfmt REQUIRED DOC "msgfmt of GNU gettext (Debian package gettext)")
find_program(OUTPOST_PYTHON3 python3 REQUIRED)
file(GLOB catalogue_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/locale/*.po)
set(OUTPOST_CATALOGUES)
foreach(po ${catalogue_sources})
  cmake_path(GET po STEM lang)
  set(mo ${OUTPOST_BUILD_CONTENT_DIR}/locale/${lang}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OUTPOST_BUILD_CONTENT_DIR}/locale
    COMMAND ${OUTPOST_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${lang} texts"
    VERBATIM)
  list(APPEND OUTPOST_CATALOGUES ${mo})
endforeach()
add_custom_target(outpost_catalogues ALL DEPENDS ${OUTPOST_CATALOGUES})
install(FILES ${OUTPOST_CATALOGUES} DESTINATION ${CMAKE_INSTALL_DATADIR}/outpost/locale)

add_custom_target(pot
  COMMAND ${OUTPOST_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/texts_to_po.py pot
          ${PROJECT_SOURCE_DIR}/content/locale/en.po -o ${CMAKE_BINARY_DIR}/outpost.pot
  COMMENT "Writing the translators' template outpost.pot"
  VERBATIM)

# Every test finds the build tree's content there (tests/support).
list(APPEND OUTPOST_TEST_ISOLATION "OUTPOST_BUILD_CONTENT_DIR=set:${OUTPOST_BUILD_CONTENT_DIR}")

# outpost_content_beside(DIR): programs built into DIR (the benches) find the
# build tree's content at the place the installed layout gives it, through a
# link to OUTPOST_BUILD_CONTENT_DIR.
function(outpost_content_beside dir)
  cmake_path(ABSOLUTE_PATH OUTPOST_CONTENT_BESIDE_PROGRAM BASE_DIRECTORY ${dir}
             NORMALIZE OUTPUT_VARIABLE beside)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${beside} NORMALIZE inside)
  if(NOT inside OR beside STREQUAL OUTPOST_BUILD_CONTENT_DIR OR EXISTS ${beside})
    return()
  endif()
  cmake_path(GET beside PARENT_PATH parent)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${OUTPOST_BUILD_CONTENT_DIR} ${beside} SYMBOLIC)
endfunction()
