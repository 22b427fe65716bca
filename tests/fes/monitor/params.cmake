# --- FES parameter host and pages (CFesParamShow, ChanParamDlg, RtuParamDlg) ---
velmora_add_test(tst_parampages SOURCES tst_parampages.cpp ParamTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_fesparamshow SOURCES tst_fesparamshow.cpp ParamTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_paramlink SOURCES tst_paramlink.cpp LIBS fes_page Qt5::Network)
target_include_directories(tst_paramlink PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../link)
# --- end FES parameter host and pages ---
