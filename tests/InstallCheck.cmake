# Installs into a fresh prefix, runs the installed binary from another folder and checks that it
# reads the installed data: with one installed data file gone, the error names the installed path.
# Invoked as: cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
file(MAKE_DIRECTORY "${WORK_DIR}/cwd" "${WORK_DIR}/save")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/overtake share/overtake/tuning.json share/overtake/pictures/maps/forest.png share/overtake/pictures/icon.png
          share/applications/overtake.desktop share/icons/hicolor/256x256/apps/overtake.png
          share/icons/hicolor/64x64/apps/overtake.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

set(run "${CMAKE_COMMAND}" -E env --unset=OVERTAKE_DATA_DIR "${prefix}/bin/overtake" sim --scene ForestScene
        --autopilot --seconds 1 --report - --data-dir "${WORK_DIR}/save")
execute_process(COMMAND ${run} WORKING_DIRECTORY "${WORK_DIR}/cwd" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed binary failed (${rc}): ${err}")
endif()

file(REMOVE "${prefix}/share/overtake/maps.json")
execute_process(COMMAND ${run} WORKING_DIRECTORY "${WORK_DIR}/cwd" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(FIND "${out}${err}" "${prefix}/share/overtake/maps.json" at)
if(rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the installed binary did not read the installed data (${rc}): ${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
