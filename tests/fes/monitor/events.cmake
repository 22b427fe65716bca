# --- FES event pages (fes/monitor CFesEvent, SoeEventDlg, ChanEventDlg, SoeMemorydlg) ---
velmora_add_test(tst_feseventpages SOURCES tst_feseventpages.cpp EventTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_soememorydlg SOURCES tst_soememorydlg.cpp EventTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_fesevent SOURCES tst_fesevent.cpp EventTestSupport.h LIBS fes_monitor)
velmora_add_test(tst_feseventlink SOURCES tst_feseventlink.cpp EventTestSupport.h LIBS fes_monitor Qt5::Network)
# --- end FES event pages ---
