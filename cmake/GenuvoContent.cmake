# Content database build step.
#
# genuvo_content_version_of(<var> <tables-dir>) reads the "version" setting of <tables-dir>/settings.tsv
# at configure time (and reconfigures when that file changes).
#
# genuvo_build_content_db(TARGET <name> TABLES <dir> OUTPUT <file> [VERSION <n>] [ALL])
# adds a target that turns the TSV tables in <dir> into the SQLite file <file> with genuvo_mkdb.
# Without VERSION the file's "version" setting is checked against settings.tsv; with VERSION that
# number is written as the "version" setting (used by the fixture tables so that they carry the
# shipped content's version).

function(genuvo_content_version_of var tables)
  set(settings ${tables}/settings.tsv)
  if(NOT EXISTS ${settings})
    message(FATAL_ERROR "content tables: ${settings} is missing")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${settings})
  file(STRINGS ${settings} lines REGEX "^version\t")
  list(LENGTH lines n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "content tables: ${settings} needs exactly one \"version\" row")
  endif()
  string(REGEX REPLACE "^version\t([0-9]+)$" "\\1" v "${lines}")
  if(NOT v MATCHES "^[0-9]+$")
    message(FATAL_ERROR "content tables: the \"version\" row of ${settings} is not a number")
  endif()
  set(${var} ${v} PARENT_SCOPE)
endfunction()

function(genuvo_build_content_db)
  cmake_parse_arguments(C "ALL" "TARGET;TABLES;OUTPUT;VERSION" "" ${ARGN})
  if(NOT C_TARGET OR NOT C_TABLES OR NOT C_OUTPUT)
    message(FATAL_ERROR "genuvo_build_content_db: TARGET, TABLES and OUTPUT are required")
  endif()
  set(inputs)
  foreach(t dictionary book chapter lesson lesson_words settings ipa_generated gender_pairs)
    if(EXISTS ${C_TABLES}/${t}.tsv)
      list(APPEND inputs ${C_TABLES}/${t}.tsv)
    endif()
  endforeach()
  if(C_VERSION)
    set(version_args --set-version ${C_VERSION})
  else()
    genuvo_content_version_of(v ${C_TABLES})
    set(version_args --expect-version ${v})
  endif()
  add_custom_command(
    OUTPUT ${C_OUTPUT}
    COMMAND genuvo_mkdb --tables ${C_TABLES} --output ${C_OUTPUT} ${version_args}
    DEPENDS genuvo_mkdb ${inputs}
    COMMENT "Building content database ${C_OUTPUT}"
    VERBATIM)
  if(C_ALL)
    add_custom_target(${C_TARGET} ALL DEPENDS ${C_OUTPUT})
  else()
    add_custom_target(${C_TARGET} DEPENDS ${C_OUTPUT})
  endif()
endfunction()
