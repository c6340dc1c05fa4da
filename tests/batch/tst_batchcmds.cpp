/*
 * Checks the batch command tables that initBatchCmds fills: seven control commands and 169
 * execution entries. It tests case-insensitive lookup from word to id and back, sorting of whole
 * lines into control or execution commands, the names given to ids out of range, and metatype
 * registration for queued signals. Ids 7 and 168 act as the answers for a line that is no control
 * command and no execution command.
 */
#include "batch/BatchCmds.h"
#include <QtTest>

// The execution words in id order, exactly as the batch files write them.
static const char *const Words[] = {
    "clear_I1_files",
    "clear_I0_files",
    "set_i1_energy_pattern",
    "set_i0_energy_pattern",
    "load_I1_files",
    "load_I0_files",
    "load_I1_files_of_pattern",
    "load_I0_files_of_pattern",
    "Use_I0",
    "cut_f_i0",
    "cut_f_i1",
    "cut_l_i0",
    "cut_l_i1",
    "skip_i0",
    "skip_i1",
    "show_latest_i0",
    "show_latest_i1",
    "eng_by_name_i0",
    "eng_by_name_i1",
    "eng_by_name_reg_exp_i0",
    "eng_by_name_reg_exp_i1",
    "eng_by_name_factor_i0",
    "eng_by_name_factor_i1",
    "eng_by_calc_i0",
    "eng_by_calc_i1",
    "eng_calc_base_i0",
    "eng_calc_base_i1",
    "eng_calc_delta_i0",
    "eng_calc_delta_i1",
    "eng_calc_end_i0",
    "eng_calc_end_i1",
    "eng_calc_num_i0",
    "eng_calc_num_i1",
    "eng_calc_even_in_eng_i0",
    "eng_calc_even_in_eng_i1",
    "eng_calc_even_in_deg_i0",
    "eng_calc_even_in_deg_i1",
    "eng_calc_disp_unit_i0",
    "eng_calc_disp_unit_i1",
    "eng_by_ref_i0",
    "eng_by_ref_i1",
    "set_fluo_type",
    "Suggest_Elm",
    "Suggesting_Elm",
    "Suggesting_Edge",
    "Suggesting_Edge_eV",
    "Suggesting_Pre_End_eV",
    "Suggesting_Post_Start_eV",
    "set_i0_dark_area",
    "set_i1_dark_area",
    "clear_i0_dark_area",
    "clear_i1_dark_area",
    "set_band_w",
    "set_band_h",
    "set_view_w",
    "set_view_h",
    "set_analyze_w",
    "set_analyze_h",
    "select_disp_image",
    "select_disp_image_i1",
    "select_disp_image_i0",
    "select_disp_image_eShift",
    "select_disp_image_analyzed",
    "seek_image",
    "save_image",
    "save_image_w_num",
    "save_all_images",
    "save_data",
    "save_data_as_tiff",
    "move_position",
    "save_spectra",
    "cbar_set_range",
    "cbar_set_all",
    "select_region",
    "scale_reset",
    "zoom_in",
    "select_qs_fitted_eShift",
    "xafs_view_normalize",
    "xafs_view_enerugy_correction",
    "analyzer_show_window",
    "analyzer_select_analysis_mode",
    "analyzer_main_mode",
    "analyzer_sub_mode",
    "analyzer_select_main_mode_2da",
    "analyzer_select_sub_mode_dEdge",
    "analyzer_select_sub_mode_LCF",
    "analyzer_select_sub_mode_elems",
    "analyzer_select_sub_mode_ra",
    "analyzer_select_main_mode_sumUp",
    "analyzer_select_main_mode_procMaps",
    "analyzer_view_normalize",
    "analyzer_view_enerugy_correction",
    "analyzer_select_image",
    "analyzer_set_fixed_scale",
    "analyzer_set_scale_max",
    "analyzer_set_scale_min",
    "analyzer_set_dMut_scale_max",
    "analyzer_set_dMut_scale_min",
    "analyzer_set_ratio_scale_max",
    "analyzer_set_ratio_scale_min",
    "analyzer_exec_2da",
    "analyzer_dEdge_select_mode",
    "analyzer_dEdge_select_mode_midp",
    "analyzer_dEdge_select_mode_comp",
    "analyzer_dEdge_mid_point_ratio",
    "analyzer_dEdge_comp_target",
    "analzyer_dEdge_comp_w_file",
    "analyzer_dEdge_comp_file_name",
    "analyzer_dEdge_comp_w_step",
    "analyzer_dEdge_comp_step_params",
    "analyzer_dEdge_comp_params",
    "analyzer_set_LCF_std",
    "analyzer_set_LCF_mode",
    "analyzer_set_MLCF",
    "analyzer_set_LCF_as_old",
    "analyzer_select_image_type",
    "analyzer_exec_LCF",
    "analyzer_set_LCF_range",
    "analyzer_target_elements",
    "analyzer_elems_select_target",
    "analyzer_elems_sort_by_an",
    "analyzer_elems_select_show",
    "analyzer_elems_set_deVs",
    "analyzer_elems_set_corr_th",
    "analyzer_elems_select_disp_mode",
    "analyzer_elems_set_use",
    "analyzer_elems_roi",
    "analyzer_elems_thdmut",
    "analyzer_elems_no_neg",
    "analyzer_elems_bg_dMut",
    "analyzer_elems_bg_dMutR",
    "analyzer_elems_bg_dE",
    "analyzer_elems_bg_ROI",
    "analyzer_elems_bg_NROI",
    "analyzer_exec_elems",
    "analyzer_set_ra_energy",
    "analyzer_set_ra_factor",
    "analyzer_exec_ra",
    "analyzer_2da_auto_save",
    "analyzer_2da_save_base_folder",
    "analyzer_2da_save_base_name",
    "analyzer_2da_save_additional_tag",
    "analyzer_2da_save_as_tiff",
    "analyzer_2da_save_as_png",
    "calib_show_window",
    "calib_load_std",
    "calib_set_edge_eV",
    "calib_exec",
    "calib_load_map",
    "calib_clear_map",
    "calib_save_map",
    "calib_type",
    "stats_show_window",
    "stats_bins",
    "stats_over_image",
    "stats_in_selected_region",
    "saveDataCfg_show_window",
    "saveDataCfg_save_as_tiff",
    "saveDataCfg_save_as_text",
    "saveDataCfg_tiff_fix_scale",
    "saveDataCfg_tiff_scale_min",
    "saveDataCfg_tiff_scale_max",
    "saveDataCfg_tiff_as_analyzed",
    "saveDataCfg_text_as_csv",
    "saveDataCfg_text_as_ssv",
    "saveDataCfg_text_as_xyz",
    "saveDataCfg_text_as_vals",
    "quit",
};

class TestBatchCmds : public QObject
{
    Q_OBJECT
  private slots:
    // The tables are filled once before any test function runs.
    void initTestCase() { initBatchCmds(); }

    void tableShape()
    {
        // Seven control commands and 169 execution entries: the 168 words listed above plus the
        // entry for id 168.
        QCOMPARE(CtrlCmds.size(), 7);
        QCOMPARE(ExCmds.size(), 169);
        initBatchCmds(); // a second call must not grow the tables
        QCOMPARE(ExCmds.size(), 169);
        QSet<QString> upper;
        QSet<int> ids;
        // Upper-casing each word and collecting the ids shows that no two words clash when case is
        // ignored and that no id repeats.
        for (const ExCmd &c : std::as_const(ExCmds)) {
            upper.insert(c.word.toUpper());
            ids.insert(c.id);
        }
        QCOMPARE(upper.size(), 169);
        QCOMPARE(ids.size(), 169);
        // The id enum must have the size of an int.
        QCOMPARE(int(sizeof(EX_CMD_ID)), int(sizeof(int)));
    }

    // Every word finds its id in any mix of case, and the id gives back the word.
    void everyWord()
    {
        // The list must cover ids 0 to 167 in order; id 168 is the entry that marks a line as no
        // execution command.
        QCOMPARE(int(std::size(Words)), 168);
        for (int id = 0; id < 168; ++id) {
            const QString w = QString::fromLatin1(Words[id]);
            QString mixed = w;
            // Flips the case of every other character, so "quit" becomes "QuIt".
            for (int i = 0; i < mixed.size(); i += 2)
                mixed[i] = mixed[i].isUpper() ? mixed[i].toLower() : mixed[i].toUpper();
            QCOMPARE(int(exCmdId(CmdLine(w))), id);
            QCOMPARE(int(exCmdId(CmdLine(w.toUpper()))), id);
            QCOMPARE(int(exCmdId(CmdLine(mixed))), id);
            QCOMPARE(exCmdName(EX_CMD_ID(id)), w);
            QVERIFY(isExCmd(CmdLine(w)));
            // No execution word is also a control command, so each gives 7.
            QCOMPARE(ctrlCmdId(CmdLine(w)), int(NotCtrlCmd));
        }
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("ctrlId");
        QTest::addColumn<int>("exId");
        // Control words start with a colon and take ids 0 to 6.
        QTest::newRow("for upper") << ":FOR i $i$ 1 3" << 0 << 168;
        QTest::newRow("next") << ":next i" << 1 << 168;
        QTest::newRow("echo") << ":Echo x" << 2 << 168;
        QTest::newRow("rem_start") << ":rem_start" << 3 << 168;
        QTest::newRow("rem_end") << ":REM_END" << 4 << 168;
        QTest::newRow("end") << ":end" << 5 << 168;
        QTest::newRow("let") << ":let a b" << 6 << 168;
        // Only the first word decides; the arguments after it play no part in the lookup.
        QTest::newRow("mixed case load") << "LOAD_i1_Files NEW a.tif" << 7 << 4;
        QTest::newRow("quit") << "quit" << 7 << 167;
        QTest::newRow("unknown") << "xyz" << 7 << 168;
        // Without the colon, a control word is unknown.
        QTest::newRow("for without colon") << "for" << 7 << 168;
        // The name of id 168 itself still counts as no execution command.
        QTest::newRow("word of id 168") << "not ex cmd" << 7 << 168;
        // Quotes around that name change nothing.
        QTest::newRow("quoted word of id 168") << "\"not ex cmd\"" << 7 << 168;
        QTest::newRow("empty") << "" << 7 << 168;
    }
    void lookups()
    {
        QFETCH(QString, line);
        QFETCH(int, ctrlId);
        QFETCH(int, exId);
        const CmdLine cmd(line);
        QCOMPARE(ctrlCmdId(cmd), ctrlId);
        // The yes-or-no checks must agree with the ids.
        QCOMPARE(isCtrlCmd(cmd), ctrlId != 7);
        QCOMPARE(int(exCmdId(cmd)), exId);
        QCOMPARE(isExCmd(cmd), exId != 168);
    }

    void names()
    {
        QCOMPARE(exCmdName(LOAD_I1_FILES), QStringLiteral("load_I1_files"));
        QCOMPARE(exCmdName(NOT_EX_CMD), QStringLiteral("not ex cmd"));
        // Ids past either end get a fixed text.
        QCOMPARE(exCmdName(EX_CMD_ID(169)), QStringLiteral("UnKnow ExCMD id"));
        QCOMPARE(exCmdName(EX_CMD_ID(-1)), QStringLiteral("UnKnow ExCMD id"));
    }

    // The id travels through queued signals by its registered name.
    void metaType()
    {
        // Registering the types by these names lets queued connections carry them.
        qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");
        qRegisterMetaType<CmdLine>("CmdLine");
        QVERIFY(QMetaType::fromName("EX_CMD_ID").isValid());
        QVERIFY(QMetaType::fromName("CmdLine").isValid());
        // The command word is split off, leaving "3" as the only argument.
        const QVariant v = QVariant::fromValue(CmdLine(QStringLiteral("seek_image 3")));
        QCOMPARE(v.value<CmdLine>().args, QStringList{QStringLiteral("3")});
    }
};

QTEST_GUILESS_MAIN(TestBatchCmds)
#include "tst_batchcmds.moc"
