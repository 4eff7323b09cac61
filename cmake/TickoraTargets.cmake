# Shared build rules: warnings, sanitizers and the one-library-per-folder helper.

set(TICKORA_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TICKORA_WARNINGS -Wshadow=local)
endif()
if(TICKORA_WERROR)
  list(APPEND TICKORA_WARNINGS -Werror)
endif()

if(TICKORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TICKORA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# A file added to a folder re-runs the glob, but the code generator's stamp does not depend on
# the list of files, so an existing build tree would never run moc over the new file. When the
# list differs from the last configure, the stamp is removed and the generator runs again.
function(tickora_rescan_moc name)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${ARGN}")
    file(WRITE ${_list} "${ARGN}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# tickora_library(<name> [QT] DEPS <targets...>)
# Builds every .cpp of the calling folder (not of its subfolders) into one static library.
# Files are picked up by glob so that adding a class never means editing shared build files.
function(tickora_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _qrc CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _src AND NOT _qrc)
    set(_anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}_anchor.cpp)
    file(WRITE ${_anchor} "namespace { [[maybe_unused]] int ${name}_anchor = 0; }\n")
    set(_src ${_anchor})
  endif()
  add_library(${name} STATIC ${_src} ${_qrc})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TICKORA_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(NOT ARG_QT)
    # The GUI-free layers must never see a Qt header.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  else()
    tickora_rescan_moc(${name} ${_src})
  endif()
endfunction()

# tickora_test(<name> DIR <folder under tests/> [QT] DEPS <targets...>)
# One test executable per test folder; every TEST is registered with CTest.
# QT tests get a QApplication (offscreen) from tests/support's main.
function(tickora_test name)
  cmake_parse_arguments(ARG "QT" "DIR" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_compile_options(${name} PRIVATE ${TICKORA_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    TICKORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TICKORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tk_testsupport GTest::gtest GTest::gmock)
    tickora_rescan_moc(${name} ${_src})
    set(_label qt)
  else()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    set(_label qt-free)
  endif()
  # The label lets CI check the Qt-free programs for leaks (ctest -L qt-free), which Qt's own
  # process-lifetime allocations would drown in the others.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/New_York;LC_ALL=C.UTF-8"
               TIMEOUT 120
               LABELS ${_label})
endfunction()
