# The toy modules' art, drawn by make_toy_art.py in the program palette and packed with
# filmstrip, as a module's resource folder lays it out.
include_guard(GLOBAL)

# kibo_toy_art(<module stem> <folder> <files variable>)
#
# Draws the filmstrips of the toy module <module stem> ("Dyepail", "Bâton"): its toy, its
# companion and its toy-box icon, as <folder>/FLH/<NAME>.FLH and <folder>/FLM/<NAME>.FLM
# (NAME in capitals: "PCAN_X1", "PBRU_X1", "PCAN_X1_TOYBOX"). <files variable> receives
# the files, for the rule that packs <folder> into the module to depend on. A folder of its
# own keeps the art apart from the module's authored resources; kibopack takes both.
function(kibo_toy_art module folder files_var)
    # The caller's folder has found Python: finding it again for each of the many modules
    # made configuring slow.
    if(NOT Python3_EXECUTABLE)
        message(FATAL_ERROR "kibo_toy_art(${module}): find Python3 before calling it")
    endif()
    # Found from this file, so that any folder of the build can call the function.
    set(here "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
    set(script "${here}/make_toy_art.py")
    set(sources "${script}" "${here}/toy_designs.py" "${here}/toy_painter.py")
    get_filename_component(palette "${here}/../packs/Kibo II Rez/OUT/PAL.out" ABSOLUTE)
    execute_process(
        COMMAND ${Python3_EXECUTABLE} "${script}" strips "${module}"
        OUTPUT_VARIABLE strips ERROR_VARIABLE error RESULT_VARIABLE result
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "kibo_toy_art(${module}): ${error}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
    string(REPLACE "\n" ";" strips "${strips}")
    set(files "")
    foreach(strip IN LISTS strips)
        string(TOUPPER "${strip}" name)
        list(APPEND files "${folder}/FLH/${name}.FLH" "${folder}/FLM/${name}.FLM")
    endforeach()
    string(MAKE_C_IDENTIFIER "${module}" stem)
    set(frames "${CMAKE_CURRENT_BINARY_DIR}/toy-art-frames/${stem}")
    add_custom_command(OUTPUT ${files}
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${frames}"
        COMMAND ${Python3_EXECUTABLE} "${script}" draw "${palette}"
                "${module}" "${frames}" --pack $<TARGET_FILE:filmstrip> "${folder}"
        DEPENDS filmstrip ${sources} "${palette}"
        COMMENT "Drawing the toy ${module}"
        VERBATIM)
    set(${files_var} ${files} PARENT_SCOPE)
endfunction()
