# RV3.EXE: the GUI-subsystem program with its icon, version record and
# manifest.  (Resources come with the Windows build work.)
add_executable(RV3 WIN32 app/main.cpp platform/win32.cpp)
set_target_properties(RV3 PROPERTIES OUTPUT_NAME RV3 SUFFIX .EXE)
target_link_libraries(RV3 PRIVATE rv3logic)
target_link_options(RV3 PRIVATE -static -s)
