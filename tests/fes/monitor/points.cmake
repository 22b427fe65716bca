# --- Point monitors and their host (fes/monitor: CFesData, CPointMonDlg and its four pages) ---
velmora_add_test(tst_pointmonstore SOURCES tst_pointmonstore.cpp LIBS fes_monitor)
velmora_add_test(tst_pointmon SOURCES tst_pointmon.cpp PointMonTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_fesdata SOURCES tst_fesdata.cpp PointMonTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_pointmon_e2e SOURCES tst_pointmon_e2e.cpp PointMonTestSupport.h
                 LIBS fes_page Qt5::Network TIMEOUT 180)
# The FES page fixtures (working directory, link panel) of the FES page tests.
target_include_directories(tst_pointmon_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../link)
velmora_add_benchmark(bench_pointmon SOURCES bench_pointmon.cpp PointMonTestSupport.h LIBS fes_monitor)
# --- end point monitors ---
