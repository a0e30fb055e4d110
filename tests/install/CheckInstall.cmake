# cmake -DBUILD=DIR -DBINARY=FILE -DSERVER=FILE -DCPACK=FILE -DWORK=DIR -P CheckInstall.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Starts an installed copy headless and checks that it ran on the content beside it.
function(start_installed label exe content)
  execute_process(COMMAND "${exe}" --headless --frames 10 --data-dir "${WORK}/data-${label}"
                          --log-level debug
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label}: ${exe} exited with '${rc}':\n${out}${err}")
  endif()
  foreach(expected "Content folder: ${content}" "Ran 10 frames")
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${label}: no '${expected}' in what ${exe} printed:\n${err}")
    endif()
  endforeach()
  # The sound tool beside the game, started by `zarnoth sound`, reads the installed recipes too.
  execute_process(COMMAND "${exe}" sound --list RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 60)
  string(FIND "${out}" "music-menu" at)
  if(NOT rc EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${label}: '${exe} sound --list' exited with '${rc}':\n${out}${err}")
  endif()
  message(STATUS "${label}: ${exe} ran 10 frames on ${content}")
endfunction()

# The installed online service answers its health request and the installed game's requests.
function(start_server label root)
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/installed-server.sh" "${root}"
                          "${WORK}/server-${label}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${label}: the installed zarnoth-server exited with '${rc}':\n${out}${err}")
  endif()
  message(STATUS "${label}: ${out}")
endfunction()

function(expect_files root)
  foreach(f bin/zarnoth bin/zarnoth-sound bin/zarnoth-server share/zarnoth/species.json share/zarnoth/ui/menu.json
            share/applications/zarnoth.desktop share/icons/hicolor/256x256/apps/zarnoth.png)
    if(NOT EXISTS "${root}/${f}")
      message(FATAL_ERROR "${root}: ${f} was not installed")
    endif()
  endforeach()
endfunction()

# cmake --install into a prefix.
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()
expect_files("${WORK}/prefix")
start_installed(prefix "${WORK}/prefix/bin/zarnoth" "${WORK}/prefix/share/zarnoth")
start_server(prefix "${WORK}/prefix")

# A copy of the installed prefix with one content file missing, then with a broken species
# catalogue: the game and the tools stop naming the file, and never read the source tree's.
function(expect_refused label status text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 90)
  string(FIND "${err}" "${text}" at)
  if(NOT rc EQUAL ${status} OR at EQUAL -1)
    message(FATAL_ERROR "${label}: expected status ${status} and '${text}', got '${rc}':\n"
                        "${out}${err}")
  endif()
endfunction()
set(damaged "${WORK}/damaged")
file(COPY "${WORK}/prefix/" DESTINATION "${damaged}" USE_SOURCE_PERMISSIONS)
file(REMOVE "${damaged}/share/zarnoth/ui/menu.json")
expect_refused(missing-file 1 "${damaged}/share/zarnoth/ui/menu.json: No such file or directory"
               "${damaged}/bin/zarnoth" --headless --frames 10 --data-dir "${WORK}/data-damaged")
file(COPY "${WORK}/prefix/share/zarnoth/ui/menu.json" DESTINATION "${damaged}/share/zarnoth/ui")
file(WRITE "${damaged}/share/zarnoth/species.json" "{\"species\": []}")
foreach(tool "simulate;--map;desert;--ally;fox;--enemy;chicken" "levels;list"
        "campaign;--balance;--first;1;--last;1;--seeds;1")
  expect_refused("broken-catalogue ${tool}" 1 "${damaged}/share/zarnoth/species.json"
                 "${damaged}/bin/zarnoth" ${tool})
endforeach()
message(STATUS "damaged: the installed copy stops on its own missing or broken content")

# The Debian package: the one scripts/package made, or a new one if a binary is newer.
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message("install_package: skipped the Debian package (no dpkg-deb)")
  return()
endif()
file(GLOB debs "${BUILD}/package/zarnoth_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1 OR "${BINARY}" IS_NEWER_THAN "${debs}" OR "${SERVER}" IS_NEWER_THAN "${debs}")
  if(debs)
    file(REMOVE ${debs})
  endif()
  execute_process(COMMAND "${CPACK}" -G DEB WORKING_DIRECTORY "${BUILD}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${out}${err}")
  endif()
  file(GLOB debs "${BUILD}/package/zarnoth_*.deb")
endif()
execute_process(COMMAND "${DPKG_DEB}" -f "${debs}" Depends OUTPUT_VARIABLE depends
                RESULT_VARIABLE rc)
foreach(library libsdl2-2.0 libopenal1 libbullet libepoxy0 fonts-noto-cjk libgl1-mesa-dri libsqlite3
                libpq5)
  string(FIND "${depends}" "${library}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${debs}: Depends names no ${library}: ${depends}")
  endif()
endforeach()
execute_process(COMMAND "${DPKG_DEB}" -x "${debs}" "${WORK}/root" RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${debs} failed:\n${err}")
endif()
expect_files("${WORK}/root/usr")
start_installed(package "${WORK}/root/usr/bin/zarnoth" "${WORK}/root/usr/share/zarnoth")
start_server(package "${WORK}/root/usr")
