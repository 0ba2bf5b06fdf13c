# cmake -DCXX=... -DSOURCE_DIR=... -DOUT_DIR=... -DQT_INCLUDES=... -P compile_for_windows.cmake
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} does not compile for Windows:\n${output}")
  endif()
  message(STATUS "${what}: compiles for Windows")
endfunction()

set(src ${SOURCE_DIR}/src)

# Free of Qt: compiled and linked as it is, warnings as errors.
run("the system share UI"
  ${CXX} -std=c++20 -Wall -Wextra -Wpedantic -Werror -I${src}
  -o ${OUT_DIR}/windows_share_probe.exe
  ${SOURCE_DIR}/tests/windows/windows_share_probe.cpp ${src}/core/platform/windows_share.cpp
  -lruntimeobject -lole32)

# Qt code: checked against this machine's Qt headers (the Windows Qt libraries are not
# here to link with); their export attributes draw warnings under MinGW, so only errors count.
set(qt_flags "")
foreach(dir IN LISTS QT_INCLUDES)
  list(APPEND qt_flags -I${dir})
endforeach()
foreach(file storage/file_system.cpp core/platform/platform.cpp)
  run(${file} ${CXX} -std=c++20 -fsyntax-only -w -I${src} ${qt_flags} ${src}/${file})
endforeach()
