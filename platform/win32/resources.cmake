# Included by the top-level CMakeLists.txt on Windows, in its scope: the icon and the version
# resource of the exes.

# The icon is drawn by our own script at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TRILIZA_ICON ${CMAKE_CURRENT_BINARY_DIR}/triliza.ico)
add_custom_command(OUTPUT ${TRILIZA_ICON}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/platform/win32/make_icon.py ${TRILIZA_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/platform/win32/make_icon.py)

# triliza_resources(TARGET EXE_NAME): gives the exe its icon and version resource.
function(triliza_resources target exe_name)
  set(TRILIZA_EXE_NAME ${exe_name})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/platform/win32/triliza.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${TRILIZA_ICON})
  target_sources(${target} PRIVATE ${rc} ${TRILIZA_ICON})
endfunction()
