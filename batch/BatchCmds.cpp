/*
 * Holds the two tables of batch command words: control words for loops, comments, echo, end and
 * let, and ex words that set and run the program's parts. It turns a command line's word into its
 * id, or an ex id back into its word. initBatchCmds must run before any lookup. Until then both
 * tables are empty, so ctrlCmdId answers NotCtrlCmd, exCmdId answers NOT_EX_CMD for every word,
 * and exCmdName gives its fallback text. Matching ignores case on both sides and scans in table
 * order, so the first entry whose word matches decides the id.
 */
#include "batch/BatchCmds.h"
#include <QDebug>

// Filled by initBatchCmds. Each entry pairs an id with its word and, where one is given, a text
// showing the arguments it takes.
QList<CtrlCmd> CtrlCmds;
// The ex commands in the same shape. NOT_EX_CMD is listed here as an entry of its own, so
// exCmdName can name that id too.
QList<ExCmd> ExCmds;

// Either table holding entries counts as filled, and then the call leaves both tables as they are.
void initBatchCmds()
{
    // Filled once; a second call must not grow the tables.
    if (!CtrlCmds.isEmpty() || !ExCmds.isEmpty())
        return;
    // Every control word begins with a colon and no ex word does, so a word can match at most one
    // of the two tables. Square brackets mark an optional argument, as the step of :for, and :next
    // names the same <name> that its :for opened. No control entry is listed under NotCtrlCmd.
    CtrlCmds = {
        {CtrlFor, QStringLiteral(":for"), QStringLiteral("<name> <placeholder> <start> <end> [<step>]")},
        {CtrlNext, QStringLiteral(":next"), QStringLiteral("<name>")},
        {CtrlEcho, QStringLiteral(":echo"), QStringLiteral("<text>")},
        {CtrlRemStart, QStringLiteral(":rem_start")},
        {CtrlRemEnd, QStringLiteral(":rem_end")},
        {CtrlEnd, QStringLiteral(":end")},
        {CtrlLet, QStringLiteral(":let"), QStringLiteral("<name> <value>")},
    };
    // Most settings come in pairs for I0 and I1, each with its own id and word. Words mix cases,
    // as Use_I0 or Suggest_Elm, which the lookups ignore. In argument texts, <0|1> is a switch,
    // NEW|ADD is one of two keywords, "..." allows more of the same, and the exec words take an
    // optional [<tag>]. The five analyzer_elems_bg words take a first argument marked unused. The
    // analyzer_2da_save words cover the settings of the TwoDASaveConds slots. analyzer_set_LCF_std
    // carries, after a row number, the use, energy offset, file and background that
    // LCFReference::setStd takes.
    ExCmds = {
        {CLEAR_I1_FILES, QStringLiteral("clear_I1_files")},
        {CLEAR_I0_FILES, QStringLiteral("clear_I0_files")},
        {SET_I1_ENERGY_PATTERN, QStringLiteral("set_i1_energy_pattern"), QStringLiteral("<pattern>")},
        {SET_I0_ENERGY_PATTERN, QStringLiteral("set_i0_energy_pattern"), QStringLiteral("<pattern>")},
        {LOAD_I1_FILES, QStringLiteral("load_I1_files"), QStringLiteral("NEW|ADD <file> ...")},
        {LOAD_I0_FILES, QStringLiteral("load_I0_files"), QStringLiteral("NEW|ADD <file> ...")},
        {LOAD_I1_FILES_OF_PATTERN, QStringLiteral("load_I1_files_of_pattern"),
         QStringLiteral("NEW|ADD <folder> <pattern> ...")},
        {LOAD_I0_FILES_OF_PATTERN, QStringLiteral("load_I0_files_of_pattern"),
         QStringLiteral("NEW|ADD <folder> <pattern> ...")},
        {USE_I0, QStringLiteral("Use_I0"), QStringLiteral("<0|1>")},
        {CUT_F_I0, QStringLiteral("cut_f_i0"), QStringLiteral("<integer>")},
        {CUT_F_I1, QStringLiteral("cut_f_i1"), QStringLiteral("<integer>")},
        {CUT_L_I0, QStringLiteral("cut_l_i0"), QStringLiteral("<integer>")},
        {CUT_L_I1, QStringLiteral("cut_l_i1"), QStringLiteral("<integer>")},
        {SKIP_I0, QStringLiteral("skip_i0"), QStringLiteral("<integer>")},
        {SKIP_I1, QStringLiteral("skip_i1"), QStringLiteral("<integer>")},
        {SHOW_LATEST_I0, QStringLiteral("show_latest_i0"), QStringLiteral("<0|1>")},
        {SHOW_LATEST_I1, QStringLiteral("show_latest_i1"), QStringLiteral("<0|1>")},
        {ENG_BY_NAME_I0, QStringLiteral("eng_by_name_i0")},
        {ENG_BY_NAME_I1, QStringLiteral("eng_by_name_i1")},
        {ENG_BY_NAME_REG_EXP_I0, QStringLiteral("eng_by_name_reg_exp_i0"), QStringLiteral("<pattern>")},
        {ENG_BY_NAME_REG_EXP_I1, QStringLiteral("eng_by_name_reg_exp_i1"), QStringLiteral("<pattern>")},
        {ENG_BY_NAME_FACTOR_I0, QStringLiteral("eng_by_name_factor_i0"), QStringLiteral("<number>")},
        {ENG_BY_NAME_FACTOR_I1, QStringLiteral("eng_by_name_factor_i1"), QStringLiteral("<number>")},
        {ENG_BY_CALC_I0, QStringLiteral("eng_by_calc_i0"), QStringLiteral("<0|1>")},
        {ENG_BY_CALC_I1, QStringLiteral("eng_by_calc_i1"), QStringLiteral("<0|1>")},
        {ENG_CALC_BASE_I0, QStringLiteral("eng_calc_base_i0"), QStringLiteral("<number>")},
        {ENG_CALC_BASE_I1, QStringLiteral("eng_calc_base_i1"), QStringLiteral("<number>")},
        {ENG_CALC_DELTA_I0, QStringLiteral("eng_calc_delta_i0"), QStringLiteral("<number>")},
        {ENG_CALC_DELTA_I1, QStringLiteral("eng_calc_delta_i1"), QStringLiteral("<number>")},
        {ENG_CALC_END_I0, QStringLiteral("eng_calc_end_i0"), QStringLiteral("<number>")},
        {ENG_CALC_END_I1, QStringLiteral("eng_calc_end_i1"), QStringLiteral("<number>")},
        {ENG_CALC_NUM_I0, QStringLiteral("eng_calc_num_i0"), QStringLiteral("<integer>")},
        {ENG_CALC_NUM_I1, QStringLiteral("eng_calc_num_i1"), QStringLiteral("<integer>")},
        {ENG_CALC_EVEN_IN_ENG_I0, QStringLiteral("eng_calc_even_in_eng_i0"), QStringLiteral("<0|1>")},
        {ENG_CALC_EVEN_IN_ENG_I1, QStringLiteral("eng_calc_even_in_eng_i1"), QStringLiteral("<0|1>")},
        {ENG_CALC_EVEN_IN_DEG_I0, QStringLiteral("eng_calc_even_in_deg_i0"), QStringLiteral("<0|1>")},
        {ENG_CALC_EVEN_IN_DEG_I1, QStringLiteral("eng_calc_even_in_deg_i1"), QStringLiteral("<0|1>")},
        {ENG_CALC_DISP_UNIT_I0, QStringLiteral("eng_calc_disp_unit_i0"), QStringLiteral("<integer>")},
        {ENG_CALC_DISP_UNIT_I1, QStringLiteral("eng_calc_disp_unit_i1"), QStringLiteral("<integer>")},
        {ENG_BY_REF_I0, QStringLiteral("eng_by_ref_i0"), QStringLiteral("<file>")},
        {ENG_BY_REF_I1, QStringLiteral("eng_by_ref_i1"), QStringLiteral("<file>")},
        {SET_FLUO_TYPE, QStringLiteral("set_fluo_type"), QStringLiteral("<0|1>")},
        {SUGGEST_ELM, QStringLiteral("Suggest_Elm"), QStringLiteral("<0|1>")},
        {SUGGESTING_ELM, QStringLiteral("Suggesting_Elm"), QStringLiteral("<element>")},
        {SUGGESTING_EDGE, QStringLiteral("Suggesting_Edge"), QStringLiteral("<edge: 0 K, 1 L1, 2 L2, 3 L3>")},
        {SUGGESTING_EDGE_EV, QStringLiteral("Suggesting_Edge_eV"), QStringLiteral("<eV>")},
        {SUGGESTING_PRE_END_EV, QStringLiteral("Suggesting_Pre_End_eV"), QStringLiteral("<eV>")},
        {SUGGESTING_POST_START_EV, QStringLiteral("Suggesting_Post_Start_eV"), QStringLiteral("<eV>")},
        {SET_I0_DARK_AREA, QStringLiteral("set_i0_dark_area")},
        {SET_I1_DARK_AREA, QStringLiteral("set_i1_dark_area")},
        {CLEAR_I0_DARK_AREA, QStringLiteral("clear_i0_dark_area")},
        {CLEAR_I1_DARK_AREA, QStringLiteral("clear_i1_dark_area")},
        {SET_BAND_W, QStringLiteral("set_band_w"), QStringLiteral("<integer>")},
        {SET_BAND_H, QStringLiteral("set_band_h"), QStringLiteral("<integer>")},
        {SET_VIEW_W, QStringLiteral("set_view_w"), QStringLiteral("<integer>")},
        {SET_VIEW_H, QStringLiteral("set_view_h"), QStringLiteral("<integer>")},
        {SET_ANALYZE_W, QStringLiteral("set_analyze_w"), QStringLiteral("<integer>")},
        {SET_ANALYZE_H, QStringLiteral("set_analyze_h"), QStringLiteral("<integer>")},
        {SELECT_DISP_IMAGE, QStringLiteral("select_disp_image"), QStringLiteral("<integer>")},
        {SELECT_DISP_IMAGE_I1, QStringLiteral("select_disp_image_i1")},
        {SELECT_DISP_IMAGE_I0, QStringLiteral("select_disp_image_i0")},
        {SELECT_DISP_IMAGE_ESHIFT, QStringLiteral("select_disp_image_eShift")},
        {SELECT_DISP_IMAGE_ANALYZED, QStringLiteral("select_disp_image_analyzed")},
        {SEEK_IMAGE, QStringLiteral("seek_image"), QStringLiteral("<integer>")},
        {SAVE_IMAGE, QStringLiteral("save_image"), QStringLiteral("<file>")},
        {SAVE_IMAGE_W_NUM, QStringLiteral("save_image_w_num"), QStringLiteral("<file> <number>")},
        {SAVE_ALL_IMAGES, QStringLiteral("save_all_images"), QStringLiteral("<file>")},
        {SAVE_DATA, QStringLiteral("save_data"), QStringLiteral("<file>")},
        {SAVE_DATA_AS_TIFF, QStringLiteral("save_data_as_tiff"), QStringLiteral("<file>")},
        {MOVE_POSITION, QStringLiteral("move_position"), QStringLiteral("<x> <y>")},
        {SAVE_SPECTRA, QStringLiteral("save_spectra"), QStringLiteral("<file>")},
        {CBAR_SET_RANGE, QStringLiteral("cbar_set_range"), QStringLiteral("<min> <max>")},
        {CBAR_SET_ALL, QStringLiteral("cbar_set_all")},
        {SELECT_REGION, QStringLiteral("select_region"), QStringLiteral("<x1> <y1> <x2> <y2>")},
        {SCALE_RESET, QStringLiteral("scale_reset")},
        {ZOOM_IN, QStringLiteral("zoom_in")},
        {SELECT_QS_FITTED_ESHIFT, QStringLiteral("select_qs_fitted_eShift"), QStringLiteral("<0|1>")},
        {XAFS_VIEW_NORMALIZE, QStringLiteral("xafs_view_normalize"), QStringLiteral("<0|1>")},
        {XAFS_VIEW_ENERUGY_CORRECTION, QStringLiteral("xafs_view_enerugy_correction"),
         QStringLiteral("<0|1>")},
        {ANALYZER_SHOW_WINDOW, QStringLiteral("analyzer_show_window")},
        {ANALYZER_SELECT_ANALYSIS_MODE, QStringLiteral("analyzer_select_analysis_mode"),
         QStringLiteral("<integer>")},
        {ANALYZER_MAIN_MODE, QStringLiteral("analyzer_main_mode"), QStringLiteral("<integer>")},
        {ANALYZER_SUB_MODE, QStringLiteral("analyzer_sub_mode"), QStringLiteral("<main mode> <0|1> ...")},
        {ANALYZER_SELECT_MAIN_MODE_2DA, QStringLiteral("analyzer_select_main_mode_2da")},
        {ANALYZER_SELECT_SUB_MODE_DEDGE, QStringLiteral("analyzer_select_sub_mode_dEdge"),
         QStringLiteral("<0|1>")},
        {ANALYZER_SELECT_SUB_MODE_LCF, QStringLiteral("analyzer_select_sub_mode_LCF"),
         QStringLiteral("<0|1>")},
        {ANALYZER_SELECT_SUB_MODE_ELEMS, QStringLiteral("analyzer_select_sub_mode_elems"),
         QStringLiteral("<0|1>")},
        {ANALYZER_SELECT_SUB_MODE_RA, QStringLiteral("analyzer_select_sub_mode_ra"), QStringLiteral("<0|1>")},
        {ANALYZER_SELECT_MAIN_MODE_SUMUP, QStringLiteral("analyzer_select_main_mode_sumUp")},
        {ANALYZER_SELECT_MAIN_MODE_PROCMAPS, QStringLiteral("analyzer_select_main_mode_procMaps")},
        {ANALYZER_VIEW_NORMALIZE, QStringLiteral("analyzer_view_normalize"), QStringLiteral("<0|1>")},
        {ANALYZER_VIEW_ENERUGY_CORRECTION, QStringLiteral("analyzer_view_enerugy_correction"),
         QStringLiteral("<0|1>")},
        {ANALYZER_SELECT_IMAGE, QStringLiteral("analyzer_select_image"), QStringLiteral("<integer>")},
        {ANALYZER_SET_FIXED_SCALE, QStringLiteral("analyzer_set_fixed_scale"), QStringLiteral("<0|1>")},
        {ANALYZER_SET_SCALE_MAX, QStringLiteral("analyzer_set_scale_max"), QStringLiteral("<number>")},
        {ANALYZER_SET_SCALE_MIN, QStringLiteral("analyzer_set_scale_min"), QStringLiteral("<number>")},
        {ANALYZER_SET_DMUT_SCALE_MAX, QStringLiteral("analyzer_set_dMut_scale_max"),
         QStringLiteral("<number>")},
        {ANALYZER_SET_DMUT_SCALE_MIN, QStringLiteral("analyzer_set_dMut_scale_min"),
         QStringLiteral("<number>")},
        {ANALYZER_SET_RATIO_SCALE_MAX, QStringLiteral("analyzer_set_ratio_scale_max"),
         QStringLiteral("<number>")},
        {ANALYZER_SET_RATIO_SCALE_MIN, QStringLiteral("analyzer_set_ratio_scale_min"),
         QStringLiteral("<number>")},
        {ANALYZER_EXEC_2DA, QStringLiteral("analyzer_exec_2da"), QStringLiteral("[<tag>]")},
        {ANALYZER_DEDGE_SELECT_MODE, QStringLiteral("analyzer_dEdge_select_mode"),
         QStringLiteral("<integer>")},
        {ANALYZER_DEDGE_SELECT_MODE_MIDP, QStringLiteral("analyzer_dEdge_select_mode_midp")},
        {ANALYZER_DEDGE_SELECT_MODE_COMP, QStringLiteral("analyzer_dEdge_select_mode_comp")},
        {ANALYZER_DEDGE_MID_POINT_RATIO, QStringLiteral("analyzer_dEdge_mid_point_ratio"),
         QStringLiteral("<number>")},
        {ANALYZER_DEDGE_COMP_TARGET, QStringLiteral("analyzer_dEdge_comp_target"),
         QStringLiteral("<integer>")},
        {ANALZYER_DEDGE_COMP_W_FILE, QStringLiteral("analzyer_dEdge_comp_w_file")},
        {ANALYZER_DEDGE_COMP_FILE_NAME, QStringLiteral("analyzer_dEdge_comp_file_name"),
         QStringLiteral("<file>")},
        {ANALYZER_DEDGE_COMP_W_STEP, QStringLiteral("analyzer_dEdge_comp_w_step")},
        {ANALYZER_DEDGE_COMP_STEP_PARAMS, QStringLiteral("analyzer_dEdge_comp_step_params"),
         QStringLiteral("<number> <number> <number>")},
        {ANALYZER_DEDGE_COMP_PARAMS, QStringLiteral("analyzer_dEdge_comp_params"),
         QStringLiteral("<number> <number> <number>")},
        {ANALYZER_SET_LCF_STD, QStringLiteral("analyzer_set_LCF_std"),
         QStringLiteral("<row> <0|1 use> <energy offset> <file> <background>")},
        {ANALYZER_SET_LCF_MODE, QStringLiteral("analyzer_set_LCF_mode"), QStringLiteral("<integer>")},
        {ANALYZER_SET_MLCF, QStringLiteral("analyzer_set_MLCF"), QStringLiteral("<0|1>")},
        {ANALYZER_SET_LCF_AS_OLD, QStringLiteral("analyzer_set_LCF_as_old"), QStringLiteral("<0|1>")},
        {ANALYZER_SELECT_IMAGE_TYPE, QStringLiteral("analyzer_select_image_type"),
         QStringLiteral("<integer>")},
        {ANALYZER_EXEC_LCF, QStringLiteral("analyzer_exec_LCF"), QStringLiteral("[<tag>]")},
        {ANALYZER_SET_LCF_RANGE, QStringLiteral("analyzer_set_LCF_range"), QStringLiteral("<from> <to>")},
        {ANALYZER_TARGET_ELEMENTS, QStringLiteral("analyzer_target_elements"), QStringLiteral("<elements>")},
        {ANALYZER_ELEMS_SELECT_TARGET, QStringLiteral("analyzer_elems_select_target"),
         QStringLiteral("<element|row>")},
        {ANALYZER_ELEMS_SORT_BY_AN, QStringLiteral("analyzer_elems_sort_by_an"), QStringLiteral("<0|1>")},
        {ANALYZER_ELEMS_SELECT_SHOW, QStringLiteral("analyzer_elems_select_show"),
         QStringLiteral("<element|row>")},
        {ANALYZER_ELEMS_SET_DEVS, QStringLiteral("analyzer_elems_set_deVs"), QStringLiteral("<number>")},
        {ANALYZER_ELEMS_SET_CORR_TH, QStringLiteral("analyzer_elems_set_corr_th"),
         QStringLiteral("<number>")},
        {ANALYZER_ELEMS_SELECT_DISP_MODE, QStringLiteral("analyzer_elems_select_disp_mode"),
         QStringLiteral("<integer>")},
        {ANALYZER_ELEMS_SET_USE, QStringLiteral("analyzer_elems_set_use"),
         QStringLiteral("<element|row> <0|1>")},
        {ANALYZER_ELEMS_ROI, QStringLiteral("analyzer_elems_roi"), QStringLiteral("<element> <start> <end>")},
        {ANALYZER_ELEMS_THDMUT, QStringLiteral("analyzer_elems_thdmut"),
         QStringLiteral("<element> <number>")},
        {ANALYZER_ELEMS_NO_NEG, QStringLiteral("analyzer_elems_no_neg"), QStringLiteral("<element> <0|1>")},
        {ANALYZER_ELEMS_BG_DMUT, QStringLiteral("analyzer_elems_bg_dMut"),
         QStringLiteral("<unused> <number>")},
        {ANALYZER_ELEMS_BG_DMUTR, QStringLiteral("analyzer_elems_bg_dMutR"),
         QStringLiteral("<unused> <number>")},
        {ANALYZER_ELEMS_BG_DE, QStringLiteral("analyzer_elems_bg_dE"), QStringLiteral("<unused> <number>")},
        {ANALYZER_ELEMS_BG_ROI, QStringLiteral("analyzer_elems_bg_ROI"), QStringLiteral("<unused> <number>")},
        {ANALYZER_ELEMS_BG_NROI, QStringLiteral("analyzer_elems_bg_NROI"),
         QStringLiteral("<unused> <number>")},
        {ANALYZER_EXEC_ELEMS, QStringLiteral("analyzer_exec_elems"), QStringLiteral("[<tag>]")},
        {ANALYZER_SET_RA_ENERGY, QStringLiteral("analyzer_set_ra_energy"), QStringLiteral("<number>")},
        {ANALYZER_SET_RA_FACTOR, QStringLiteral("analyzer_set_ra_factor"), QStringLiteral("<number>")},
        {ANALYZER_EXEC_RA, QStringLiteral("analyzer_exec_ra"), QStringLiteral("[<tag>]")},
        {ANALYZER_2DA_AUTO_SAVE, QStringLiteral("analyzer_2da_auto_save"), QStringLiteral("<0|1>")},
        {ANALYZER_2DA_SAVE_BASE_FOLDER, QStringLiteral("analyzer_2da_save_base_folder"),
         QStringLiteral("<folder>")},
        {ANALYZER_2DA_SAVE_BASE_NAME, QStringLiteral("analyzer_2da_save_base_name"),
         QStringLiteral("<name>")},
        {ANALYZER_2DA_SAVE_ADDITIONAL_TAG, QStringLiteral("analyzer_2da_save_additional_tag"),
         QStringLiteral("<tag>")},
        {ANALYZER_2DA_SAVE_AS_TIFF, QStringLiteral("analyzer_2da_save_as_tiff"), QStringLiteral("<0|1>")},
        {ANALYZER_2DA_SAVE_AS_PNG, QStringLiteral("analyzer_2da_save_as_png"), QStringLiteral("<0|1>")},
        {CALIB_SHOW_WINDOW, QStringLiteral("calib_show_window")},
        {CALIB_LOAD_STD, QStringLiteral("calib_load_std"), QStringLiteral("<file>")},
        {CALIB_SET_EDGE_EV, QStringLiteral("calib_set_edge_eV"), QStringLiteral("<eV>")},
        {CALIB_EXEC, QStringLiteral("calib_exec")},
        {CALIB_LOAD_MAP, QStringLiteral("calib_load_map"), QStringLiteral("<file>")},
        {CALIB_CLEAR_MAP, QStringLiteral("calib_clear_map")},
        {CALIB_SAVE_MAP, QStringLiteral("calib_save_map"), QStringLiteral("<file>")},
        {CALIB_TYPE, QStringLiteral("calib_type"), QStringLiteral("<integer>")},
        {STATS_SHOW_WINDOW, QStringLiteral("stats_show_window"), QStringLiteral("[<0|1>]")},
        {STATS_BINS, QStringLiteral("stats_bins"), QStringLiteral("<integer>")},
        {STATS_OVER_IMAGE, QStringLiteral("stats_over_image"), QStringLiteral("<0|1>")},
        {STATS_IN_SELECTED_REGION, QStringLiteral("stats_in_selected_region"), QStringLiteral("<0|1>")},
        {SAVEDATACFG_SHOW_WINDOW, QStringLiteral("saveDataCfg_show_window")},
        {SAVEDATACFG_SAVE_AS_TIFF, QStringLiteral("saveDataCfg_save_as_tiff")},
        {SAVEDATACFG_SAVE_AS_TEXT, QStringLiteral("saveDataCfg_save_as_text")},
        {SAVEDATACFG_TIFF_FIX_SCALE, QStringLiteral("saveDataCfg_tiff_fix_scale"), QStringLiteral("<0|1>")},
        {SAVEDATACFG_TIFF_SCALE_MIN, QStringLiteral("saveDataCfg_tiff_scale_min"),
         QStringLiteral("<number>")},
        {SAVEDATACFG_TIFF_SCALE_MAX, QStringLiteral("saveDataCfg_tiff_scale_max"),
         QStringLiteral("<number>")},
        {SAVEDATACFG_TIFF_AS_ANALYZED, QStringLiteral("saveDataCfg_tiff_as_analyzed"),
         QStringLiteral("<0|1>")},
        {SAVEDATACFG_TEXT_AS_CSV, QStringLiteral("saveDataCfg_text_as_csv")},
        {SAVEDATACFG_TEXT_AS_SSV, QStringLiteral("saveDataCfg_text_as_ssv")},
        {SAVEDATACFG_TEXT_AS_XYZ, QStringLiteral("saveDataCfg_text_as_xyz")},
        {SAVEDATACFG_TEXT_AS_VALS, QStringLiteral("saveDataCfg_text_as_vals")},
        {QUIT, QStringLiteral("quit")},
        {NOT_EX_CMD, QStringLiteral("not ex cmd")},
    };
}

// Compares upper-cased copies, so ":FOR", ":For" and ":for" all give CtrlFor. The table words are
// upper-cased anew on each call, once per entry scanned. The id is returned as a plain int.
int ctrlCmdId(const CmdLine &cmd)
{
    // Only the word counts; the arguments play no part in choosing the command.
    const QString w = cmd.word.toUpper();
    // std::as_const keeps the range-for from detaching the shared, non-const global list.
    for (const CtrlCmd &c : std::as_const(CtrlCmds)) {
        if (c.word.toUpper() == w)
            return c.id;
    }
    // Reached for an unknown word, for an empty word, and for any word while the table is still
    // empty.
    return NotCtrlCmd;
}

// Every line asked about is logged with its word and arguments, whether or not it turns out to be
// a control command.
bool isCtrlCmd(const CmdLine &cmd)
{
    qDebug() << "isCtrlCmd" << cmd.word << cmd.args;
    return ctrlCmdId(cmd) != NotCtrlCmd;
}

// The same case-blind, first-match scan, run over the ex table. A word equal to "not ex cmd" in
// any case matches the table's last entry and so returns NOT_EX_CMD, the same id as no match at
// all.
EX_CMD_ID exCmdId(const CmdLine &cmd)
{
    const QString w = cmd.word.toUpper();
    for (const ExCmd &c : std::as_const(ExCmds)) {
        if (c.word.toUpper() == w)
            return c.id;
    }
    return NOT_EX_CMD;
}

// False both for unknown words and for the table's own NOT_EX_CMD entry, so that entry is never
// reported as a command.
bool isExCmd(const CmdLine &cmd)
{
    return exCmdId(cmd) != NOT_EX_CMD;
}

// Looks up an id and returns its word exactly as written in the table, original case kept: USE_I0
// gives Use_I0. Any id in the table can be named this way, NOT_EX_CMD included.
QString exCmdName(EX_CMD_ID id)
{
    // Scans in table order, and the first entry carrying the id gives the word.
    for (const ExCmd &c : std::as_const(ExCmds)) {
        if (c.id == id)
            return c.word;
    }
    // Returned for an id absent from the table and for every id before initBatchCmds has run.
    return QStringLiteral("UnKnow ExCMD id");
}
