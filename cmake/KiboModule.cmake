# kibo_add_module(<target> FILE <deliverable name> FOLDER <Resource sub-folder> SOURCES ...)
#
# Builds one plug-in module: a MODULE library named exactly as the deliverable
# ("Sheepdog.dog", "Bâton.toy"), hidden visibility apart from the exported entry
# points, linked against libkibo.so so that it resolves the program's classes through
# the dynamic linker. It lands in the build tree's program root under FOLDER.
function(kibo_add_module target)
    cmake_parse_arguments(ARG "" "FILE;FOLDER" "SOURCES" ${ARGN})
    if(NOT ARG_FILE OR NOT ARG_FOLDER)
        message(FATAL_ERROR "kibo_add_module(${target}) needs FILE and FOLDER")
    endif()
    add_library(${target} MODULE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE kibo)
    get_filename_component(stem "${ARG_FILE}" NAME_WLE)
    get_filename_component(extension "${ARG_FILE}" LAST_EXT)
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${stem}"
        SUFFIX "${extension}"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LIBRARY_OUTPUT_DIRECTORY "${KIBO_BUILD_ROOT}/${ARG_FOLDER}")
endfunction()
