# Packs FRAMES/frame_*.bmp in their numbered order with FRAMES/groups.txt into OUT.FLH and
# OUT.flm with the filmstrip tool TOOL.
file(GLOB frames "${FRAMES}/frame_*.bmp")
list(SORT frames)
execute_process(COMMAND "${TOOL}" pack "${OUT}" "${FRAMES}/groups.txt" ${frames}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "filmstrip pack ${OUT} failed")
endif()
