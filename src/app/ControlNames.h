#pragma once
// The object names of the designer's windows and controls, spelled here once. They are
// stored keys: the window state keeps every window's controls under them (one INI section
// per window name) and the commands report themselves by them, so they never change. The
// parameter controls of the seal design take their names from the parameter table.
#include <QString>

namespace qzs::Control {

namespace detail {
inline QString numbered(const char* stem, int i) { return QLatin1String(stem) + QString::number(i); }
} // namespace detail

// ---- the main window ------------------------------------------------------------------

inline constexpr const char* MainWindow = "f_main";
inline constexpr const char* MainWindowClient = "f_main_client";
inline constexpr const char* StartupTimer = "Timer1";

// The top bar: the name of the design in use, the samples, leaving.
inline constexpr const char* TopBar = "Panel2";
inline constexpr const char* FormatLabel = "Label75";
inline constexpr const char* SamplesButton = "btn_sample";
inline constexpr const char* ExitButton = "BitBtn1";

// The left pages: the preview, the information pages; the lower pages under the preview.
inline constexpr const char* MainSplitter = "Splitter1";
inline constexpr const char* LeftPages = "pgc1";
inline constexpr const char* PreviewTab = "TabSheet_preview";
inline constexpr const char* SampleTab = "TabSheet_sample";
inline constexpr const char* UsageNotes = "mmo1";
inline constexpr const char* FullWidthDigits = "Memo1";
inline constexpr const char* VersionHistory = "mmo2";
inline constexpr const char* HelpHint = "Label_hint";
inline constexpr const char* PreviewArea = "pnl2";
inline constexpr const char* PreviewScrollBox = "ScrollBox";
inline constexpr const char* PreviewScrollContent = "ScrollBox_content";
inline constexpr const char* SealPanel = "pnlMainPanel";
inline constexpr const char* SealImage = "img1";
inline constexpr const char* PreviewPane = "PreviewPane";
inline constexpr const char* LowerPages = "pgc2";
// Between the preview and the lower pages, where the screen is small.
inline constexpr const char* LowerSplitter = "Splitter2";

// The bottom: the status line and the preview's zoom.
inline constexpr const char* StatusLine = "pnl1";
inline constexpr const char* ZoomLabel = "lbl_zoom";

// The right panel: the parameter pages, generating, the unit lines, the program's folder.
inline constexpr const char* RightPanel = "Panel3";
inline constexpr const char* ParameterPages = "PageControl2";
inline constexpr const char* FramePages = "PageControl4";
inline constexpr const char* ArcPages = "PageControl5";
inline constexpr const char* SubTextPages = "PageControl6";
inline constexpr const char* GenerateButton = "btn_Input";
inline constexpr const char* MillimetreLine = "Label279";
inline constexpr const char* PointLine = "Label280";
inline constexpr const char* ProgramFolderCaption = "Label_path";
inline constexpr const char* ProgramFolder = "E_path";

// On the parameter pages, beside the parameter controls.
inline constexpr const char* OutputGroup = "GroupBox_output";
inline constexpr const char* FollowResolution = "chk_qxd_scale";
inline constexpr const char* OutlinePicture = "Image9";
inline constexpr const char* MainArcTextHint = "lbl6";
inline constexpr const char* ResetEffectsButton = "SpeedButton3";
inline constexpr const char* MosaicToolButton = "btn_mosaic";
inline constexpr const char* TransparencyToolButton = "btn_transparency";
inline constexpr const char* FreeTextList = "lst1";
inline constexpr const char* FreeTextColourButton = "btn1";
inline constexpr const char* FreeTextFontButton = "btn2";
inline constexpr const char* FreeTextFontCaption = "lbl_btn2";

inline QString FrameColourButton(int frame) { return detail::numbered("btn_frame_color", frame); } // 1..4
inline QString LineColourButton(int line) { return detail::numbered("btn_line_color", line); }     // 1..8
inline QString ArcFontButton(int arc) { return detail::numbered("b_hx", arc); }                    // 1..4
inline QString ArcColourButton(int arc)
{
    static const char* const buttons[4] = {"BitBtn6", "BitBtn7", "BitBtn15", "BitBtn16"};
    return QLatin1String(buttons[qBound(1, arc, 4) - 1]);
}
inline QString SubTextFontButton(int subText) { return detail::numbered("b_fw", subText); }             // 1..7
inline QString SubTextColourButton(int subText) { return detail::numbered("BitBtn", subText + 7); }     // 1..7
inline const char* StarColourButton(bool solid) { return solid ? "btn3" : "btn4"; }
inline const char* StarFontButton(bool solid) { return solid ? "btn_sxwx" : "btn_kxwx"; }

// The caption label of a parameter control, and the box of a radio pair.
inline QString CaptionOf(const QString& control) { return "lbl_" + control; }
inline QString RadioGroupBox(const QString& group) { return "grp_" + group; }

// Parts a page control gets where the screen is small: each page in a scroll box, and
// rows of tabs above the pages, both in one box.
inline QString ScrolledPage(const QString& pages, int index) { return pages + "_page" + QString::number(index); }
inline QString TabRowsBox(const QString& pages) { return pages + "_box"; }
inline QString TabRows(const QString& pages) { return pages + "_tabs"; }
inline QString TabRowButton(const QString& pages, int index) { return pages + "_tab" + QString::number(index); }

// The dialogs the commands open.
inline constexpr const char* ColourDialog = "ColorDialog1";
inline constexpr const char* FontDialog = "FontDialog1";
inline constexpr const char* SaveTextDialog = "SaveDialog1";

// ---- the main window's menus ----------------------------------------------------------

inline constexpr const char* MenuBar = "MainMenu1";
inline constexpr const char* EditMenu = "menu_edit";

namespace Command {
// 文件
inline constexpr const char* SaveSeal = "N2";
inline constexpr const char* PrintSeal = "N42";
inline constexpr const char* SaveSealBinarized = "N40";
inline constexpr const char* ChooseFormat = "N17";
inline constexpr const char* SaveAsFormat = "N16";
inline constexpr const char* ExportFormats = "N38";
inline constexpr const char* ImportFormats = "N33";
inline constexpr const char* Exit = "b_close";
// 编辑
inline constexpr const char* Undo = "N_undo";
inline constexpr const char* Redo = "N_redo";
inline constexpr const char* ZoomIn = "N_zoom_in";
inline constexpr const char* ZoomOut = "N_zoom_out";
inline constexpr const char* ZoomActual = "N_zoom_actual";
inline constexpr const char* ZoomFit = "N_zoom_fit";
// 格式
inline constexpr const char* BackgroundColour = "N4";
inline constexpr const char* FrameColour = "N11";
inline constexpr const char* LineColour = "N15";
inline constexpr const char* ArcFont = "N34";
inline constexpr const char* SubTextFont = "N35";
inline constexpr const char* SolidStarFont = "N10";
inline constexpr const char* HollowStarFont = "N23";
inline constexpr const char* FreeTextFont = "N36";
inline constexpr const char* StarColour = "N19";
inline constexpr const char* ArcColour = "N18";
inline constexpr const char* SubTextColour = "N20";
inline constexpr const char* FreeTextColour = "N37";
inline constexpr const char* ColourOfAll = "N32";
inline constexpr const char* ScaleToResolution = "N_scale_qxd";
inline const char* StarFont(bool solid) { return solid ? SolidStarFont : HollowStarFont; }
// 系统
inline constexpr const char* NoSkin = "N26";
inline constexpr const char* DesktopShortcut = "N30";
inline constexpr const char* RestoreDefaults = "N13";
// 语言/Language: the language of the next start
inline constexpr const char* LanguageMenu = "N_language";
inline constexpr const char* LanguageAutomatic = "N_language_auto";
inline constexpr const char* LanguageChinese = "N_language_zh";
inline constexpr const char* LanguageEnglish = "N_language_en";
// 帮助
inline constexpr const char* Help = "N9";
inline constexpr const char* SealKnowledge = "N39";
inline constexpr const char* Licence = "N24";
inline constexpr const char* About = "N7";
} // namespace Command

// ---- the help window and the about window ---------------------------------------------

namespace Help {
inline constexpr const char* Window = "f_help";
inline constexpr const char* Text = "RichEdit1";
inline constexpr const char* ButtonBar = "Panel1";
inline constexpr const char* SaveAsButton = "BitBtn1";
inline constexpr const char* ExitButton = "BitBtn2";
inline constexpr const char* Timer = "Timer1";
} // namespace Help

namespace About {
inline constexpr const char* Window = "f_about";
inline constexpr const char* Title = "Label1";
inline constexpr const char* Version = "Label2";
inline constexpr const char* Warning = "Label6";
inline constexpr const char* Maker = "Label3";
inline constexpr const char* Licence = "Label4";
inline constexpr const char* ExitButton = "BitBtn1";
inline constexpr const char* Seal = "Image1";
} // namespace About

// ---- the format slot dialogs and the samples ------------------------------------------

namespace Slots {
inline constexpr const char* ChooseWindow = "Tf_gsxz";
inline constexpr const char* SaveWindow = "Tf_gs_save";
inline constexpr const char* List = "ListBox1";
inline constexpr const char* ActionButton = "BitBtn1";
inline constexpr const char* ExitButton = "BitBtn2";
inline constexpr const char* Number = "Label3";
inline constexpr const char* Name = "e_name";
} // namespace Slots

namespace Samples {
inline constexpr const char* Window = "Tf_samples";
inline constexpr const char* List = "lst_samples";
inline constexpr const char* UseButton = "btn_use";
inline constexpr const char* CloseButton = "btn_close";
} // namespace Samples

// ---- printing -------------------------------------------------------------------------

namespace Print {
inline constexpr const char* Window = "Tf_print";
inline constexpr const char* Panel = "pnl_print";
// Left, top, right, bottom.
inline constexpr const char* Margins[4] = {"se_margin_left", "se_margin_top", "se_margin_right", "se_margin_bottom"};
inline constexpr const char* Position = "cbb_position";
inline constexpr const char* SizeMode = "cbb_size_mode";
inline constexpr const char* Width = "se_print_width";
inline constexpr const char* Height = "se_print_height";
inline constexpr const char* Gamma = "se_gamma";
inline constexpr const char* PdfButton = "btn_pdf";
} // namespace Print

// ---- the tools ------------------------------------------------------------------------

namespace Transparency {
inline constexpr const char* Window = "f_tmd";
inline constexpr const char* TopBar = "Panel1";
inline constexpr const char* OpacityCaption = "Label1";
inline constexpr const char* Opacity = "SpinEdit1";
inline constexpr const char* OpenButton = "b_open";
inline constexpr const char* Preview = "PaintBox1";
inline constexpr const char* BottomBar = "Panel2";
inline constexpr const char* SaveButton = "SpeedButton1";
inline constexpr const char* ApplyButton = "b_ok";
} // namespace Transparency

namespace Mosaic {
inline constexpr const char* Window = "f_mosaic";
inline constexpr const char* OpenButton = "b_open";
inline constexpr const char* RestoreButton = "SpeedButton3";
inline constexpr const char* Transparent = "ck_tm";
inline constexpr const char* Binarize = "chk_ezh";
inline constexpr const char* Threshold = "se_ezh";
inline constexpr const char* SaveButton = "b_save";
inline constexpr const char* SaveAndExitButton = "SpeedButton5";
inline constexpr const char* ExitButton = "SpeedButton4";
inline constexpr const char* MosaicCount = "e_cs";
inline constexpr const char* BlockSize = "e_kuai";
inline constexpr const char* NoiseRatio = "e_zdbl";
inline constexpr const char* MosaicButton = "b_do_masaic";
inline constexpr const char* SoftenFactor = "e_rhxs";
inline constexpr const char* SoftenButton = "SpeedButton1";
inline constexpr const char* AgeStrength = "tb_age";
inline constexpr const char* AgeStrengthLabel = "lb_age";
inline constexpr const char* AgeButton = "b_do_age";
inline constexpr const char* AgeSeedButton = "b_age_seed";
inline constexpr const char* AgeUndoButton = "b_age_undo";
inline constexpr const char* ScrollBox = "ScrollBox1";
inline constexpr const char* Image = "Image1";
inline constexpr const char* Status = "Panel2";
inline constexpr const char* Progress = "ProgressBar1";
inline constexpr const char* CancelButton = "btn_cancel";
} // namespace Mosaic

} // namespace qzs::Control
