# Resource packs built from content folders with tools/kibopack at build time.
include_guard(GLOBAL)

# Writes the file only when its text changes, so that what depends on it isn't redone.
function(_kibo_write_if_changed file text)
    set(old "")
    if(EXISTS "${file}")
        file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${file}" "${text}")
    endif()
endfunction()

# _kibo_pack_command(<name> <folder> <output> [<generated folder> <generated files...>])
#
# The rule that zips <folder> into <output>. It runs again when a file in the folder
# changes, and, through a list of the folder's files written at configure time, when one
# is added, removed or renamed. Files the build generates join from a folder of their own,
# laid out the same way; the rule depends on them by name.
function(_kibo_pack_command name folder output)
    set(generated_folder "")
    set(generated_files "")
    if(ARGC GREATER 3)
        set(generated_folder "${ARGV3}")
        list(SUBLIST ARGV 4 -1 generated_files)
    endif()
    if(NOT IS_DIRECTORY "${folder}")
        message(FATAL_ERROR "${name}: the pack folder ${folder} does not exist")
    endif()
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${folder}/*")
    list(SORT inputs)
    string(JOIN "\n" listing ${inputs})
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/kibopack/${name}.files")
    _kibo_write_if_changed("${list_file}" "${listing}\n")
    get_filename_component(output_dir "${output}" DIRECTORY)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
        COMMAND kibopack build "${output}" "${folder}" ${generated_folder}
        DEPENDS kibopack "${list_file}" ${inputs} ${generated_files}
        COMMENT "Packing ${folder}"
        VERBATIM)
endfunction()

# kibo_add_pack(<target> FOLDER <content folder> OUTPUT <file>
#               [GENERATED_FOLDER <folder> GENERATED <files...>])
#
# Builds the pack file OUTPUT (relative to the build tree's program root, or absolute)
# from FOLDER (relative to the calling folder, or absolute), whose files are laid out as
# <TYPE>/<NAME>.<extension> with an optional VERSION at the top. GENERATED names files
# that build rules write below GENERATED_FOLDER, laid out the same way.
function(kibo_add_pack target)
    cmake_parse_arguments(ARG "" "FOLDER;OUTPUT;GENERATED_FOLDER" "GENERATED" ${ARGN})
    if(NOT ARG_FOLDER OR NOT ARG_OUTPUT)
        message(FATAL_ERROR "kibo_add_pack(${target}) needs FOLDER and OUTPUT")
    endif()
    if(ARG_GENERATED AND NOT ARG_GENERATED_FOLDER)
        message(FATAL_ERROR "kibo_add_pack(${target}): GENERATED needs GENERATED_FOLDER")
    endif()
    get_filename_component(folder "${ARG_FOLDER}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${KIBO_BUILD_ROOT}")
    if(ARG_GENERATED)
        _kibo_pack_command(${target} "${folder}" "${output}" "${ARG_GENERATED_FOLDER}"
                           ${ARG_GENERATED})
    else()
        _kibo_pack_command(${target} "${folder}" "${output}")
    endif()
    add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
