# The Japanese translation, compiled from resources/Quorvex_ja_JP.ts and built into the
# program as :/Quorvex_ja_JP.qm. `cmake --build build --target quorvex_lupdate` refreshes the
# .ts from every source and form of the program (new texts appear unfinished).
set(QV_TS_FILES ${CMAKE_SOURCE_DIR}/resources/Quorvex_ja_JP.ts)
if(EXISTS ${QV_TS_FILES})
  set(QV_TR_SOURCES ${QV_DATA_SOURCES} ${QV_GUI_SOURCES} ${CMAKE_SOURCE_DIR}/mainwindow/main.cpp)
  qt_add_translations(quorvex
    TS_FILES ${QV_TS_FILES}
    SOURCES ${QV_TR_SOURCES}
    RESOURCE_PREFIX "/"
    LUPDATE_OPTIONS -locations none -no-obsolete)
endif()
