// Every key of the settings file with its default, in one place.
#pragma once

#include <string_view>

namespace vorn::ledger {

// Names a whole-number setting. Settings::Read returns default_value when the key is missing or
// its text does not start with a number that fits an int. The names are views, and the table below
// builds them from string literals, which live as long as the program, so a SettingsBatch can hold
// them without copying.
struct IntKey {
  std::string_view section;
  std::string_view key;
  int default_value;
};

// Text keys (and colours, which are read as text). The default is written here in UTF-8 and
// read back as cp932; `buffer` is the read buffer length, so values come back with at most
// buffer - 1 bytes.
struct TextKey {
  std::string_view section;
  std::string_view key;
  std::string_view default_utf8;
  // Counts cp932 bytes, not characters. A buffer of 30 leaves 29 bytes, enough for fourteen
  // double-byte characters; a fifteenth would need a thirtieth byte and is dropped whole.
  int buffer;
};

// The four keys of a window's saved place and size, in twips.
struct PlacementKeys {
  // The constants further down fill this struct by position. All four members have the same type,
  // so a swapped pair compiles and exchanges two saved values.
  IntKey left;
  IntKey top;
  IntKey width;
  IntKey height;
};

// The keys of a font choice. Flags are stored as -1 (set) or 0; `color` is null for a font
// without a stored colour.
struct FontKeys {
  TextKey name;
  IntKey size;
  // The four flags follow the size in this order, and the font constants below rely on it. The
  // compiler does not notice two of them exchanged.
  IntKey bold;
  IntKey italic;
  IntKey underline;
  IntKey strikeout;
  // A pointer, so that a font can go without a colour; test it before use. It does not own the key
  // and must point to one with static storage, such as the constants below.
  const TextKey* color;
};

// ProgramDir also looks for this name, and the old one, to decide whether the executable's folder
// is already in use. The lookup goes through ResolveInDir, which ignores ASCII case.
inline constexpr std::string_view kSettingsFileName = "VORN_E.INI";
// MigrateSettingsFile copies a file of this name over kSettingsFileName and removes it once the
// copy has succeeded, so an old file that turns up again replaces the newer settings.
inline constexpr std::string_view kOldSettingsFileName = "VORN.INI";

// Section names are matched without regard to ASCII case, but a section that has to be created is
// written with exactly this spelling.
inline constexpr std::string_view kSystem = "System";
inline constexpr std::string_view kWindow = "Window";
inline constexpr std::string_view kColor = "Color";
inline constexpr std::string_view kPrint = "Print";

// Read buffer lengths, each one more than the longest value returned: 29, 49 and 1023 bytes. A
// longer stored value is cut when read, while the write itself does not shorten it.
inline constexpr int kShortBuffer = 30;
inline constexpr int kLongBuffer = 50;
inline constexpr int kPathBuffer = 1024;

namespace keys {

// System
inline constexpr TextKey DataFileName{kSystem, "DataFileName", "vorn.dat", kLongBuffer};
inline constexpr IntKey TopWindow{kSystem, "TopWindow", 1};
inline constexpr IntKey TipHelp{kSystem, "TipHelp", 1};
inline constexpr IntKey DetailView{kSystem, "DetailView", 0};
// The default takes 13 bytes in cp932, four for the first two letters, one for the space and eight
// for the last four characters, so it fits the 29 bytes of the short buffer.
inline constexpr TextKey DetailViewFontName{kSystem, "DetailViewFontName", "ＭＳ ゴシック", kShortBuffer};
inline constexpr IntKey DetailViewFontSize{kSystem, "DetailViewFontSize", 8};
inline constexpr IntKey DetailViewFontBold{kSystem, "DetailViewFontBold", 0};
inline constexpr IntKey DetailViewFontItalic{kSystem, "DetailViewFontItalic", 0};
inline constexpr IntKey DetailViewFontUnderline{kSystem, "DetailViewFontUnderline", 0};
inline constexpr IntKey DetailViewFontStrikethru{kSystem, "DetailViewFontStrikethru", 0};
inline constexpr IntKey DateOverWrite{kSystem, "DateOverWrite", 0};
// The quoted text is what the file holds, and its slash cannot appear in the constant's name.
// Changing the text would leave values already stored under it unread.
inline constexpr IntKey HpVan{kSystem, "HP/VAN", 0};
inline constexpr IntKey AutoSave{kSystem, "AutoSave", 0};
inline constexpr IntKey AutoSaveData{kSystem, "AutoSaveData", 0};
inline constexpr IntKey ReOnly{kSystem, "ReOnly", 0};
inline constexpr IntKey NotCnt{kSystem, "NotCnt", 0};
inline constexpr IntKey OnlineBill{kSystem, "OnlineBill", 10};
inline constexpr TextKey PlusWord{kSystem, "PlusWord", "", kLongBuffer};
inline constexpr IntKey PlusPosition{kSystem, "PlusPosition", 0};
inline constexpr IntKey PlusSp{kSystem, "PlusSp", 0};
// The word that identifies the terminal program's window by its caption.
inline constexpr TextKey TerminalCaption{kSystem, "TerminalCaption", "Quolan", kLongBuffer};
// From here to LogListIdpickOpt come the thirteen keys named like the members of CaptureRules,
// with the same defaults. Change a default in both places, or the struct and this table disagree.
// This key is a choice from 0 to 2, not a flag, so it must not be reduced to on or off.
inline constexpr IntKey LogListDateSave{kSystem, "LogListDateSave", 0};
// On is stored as -1, so test such flags against 0; a comparison with 1 would take them for off.
inline constexpr IntKey LogListMemoSave{kSystem, "LogListMemoSave", -1};
inline constexpr IntKey LogListOverWrite{kSystem, "LogListOverWrite", -1};
inline constexpr IntKey LogListHandle{kSystem, "LogListHandle", 0};
inline constexpr IntKey LogListDate{kSystem, "LogListDate", 0};
inline constexpr IntKey LogListMemo{kSystem, "LogListMemo", 0};
inline constexpr IntKey LogListGp{kSystem, "LogListGp", 0};
inline constexpr IntKey LogListHanOpt{kSystem, "LogListHanOpt", -1};
inline constexpr IntKey LogListDateOpt{kSystem, "LogListDateOpt", -1};
inline constexpr IntKey LogListMemoOpt{kSystem, "LogListMemoOpt", -1};
inline constexpr IntKey LogListGpNo{kSystem, "LogListGpNo", 0};
inline constexpr IntKey LogListInfo{kSystem, "LogListInfo", 0};
inline constexpr IntKey LogListIdpickOpt{kSystem, "LogListIdpickOpt", 0};
inline constexpr IntKey DataListFontSize{kSystem, "DataListFontSize", 0};
inline constexpr TextKey DetailFontName{kSystem, "DetailFontName", "ＭＳ ゴシック", kShortBuffer};
// The detail window and the main window's detail view have separate sets of font keys, so this
// size of 16 and the 8 of DetailViewFontSize are changed independently.
inline constexpr IntKey DetailFontSize{kSystem, "DetailFontSize", 16};
inline constexpr IntKey DetailFontBold{kSystem, "DetailFontBold", 0};
inline constexpr IntKey DetailFontItalic{kSystem, "DetailFontItalic", 0};
inline constexpr IntKey DetailFontUnderline{kSystem, "DetailFontUnderline", 0};
inline constexpr IntKey DetailFontStrikethru{kSystem, "DetailFontStrikethru", 0};
inline constexpr IntKey TopDetailWindow{kSystem, "TopDetailWindow", 0};
// The folder the text export dialog last wrote to.
inline constexpr TextKey TextFolder{kSystem, "TextFolder", "", kPathBuffer};

// Window (twips)
inline constexpr IntKey MainTop{kWindow, "MainTop", 0};
inline constexpr IntKey MainLeft{kWindow, "MainLeft", 0};
inline constexpr IntKey MainSize{kWindow, "MainSize", 0};
inline constexpr IntKey DataListTop{kWindow, "DataListTop", 0};
inline constexpr IntKey DataListLeft{kWindow, "DataListLeft", 0};
inline constexpr IntKey DataListWidth{kWindow, "DataListWidth", 2000};
inline constexpr IntKey DataListHeight{kWindow, "DataListHeight", 2000};
// The key text has a hyphen, which a C++ name cannot have. The negative default survives being
// written and read back, since read_setting_int accepts a leading minus sign.
inline constexpr IntKey DataListCol0{kWindow, "DataListCol-0", -1500};
inline constexpr IntKey DataListCol1{kWindow, "DataListCol-1", 500};
inline constexpr IntKey DataListCol2{kWindow, "DataListCol-2", 500};
inline constexpr IntKey DataListCol3{kWindow, "DataListCol-3", 500};
inline constexpr IntKey DataListCol4{kWindow, "DataListCol-4", 500};
inline constexpr IntKey DataListCol5{kWindow, "DataListCol-5", 500};
inline constexpr IntKey MemoTop{kWindow, "MemoTop", 0};
inline constexpr IntKey MemoLeft{kWindow, "MemoLeft", 0};
inline constexpr IntKey MemoWidth{kWindow, "MemoWidth", 3000};
inline constexpr IntKey MemoHeight{kWindow, "MemoHeight", 3000};
inline constexpr IntKey LogListTop{kWindow, "LogListTop", 0};
inline constexpr IntKey LogListLeft{kWindow, "LogListLeft", 0};
inline constexpr IntKey LogListWidth{kWindow, "LogListWidth", 3972};
inline constexpr IntKey LogListHeight{kWindow, "LogListHeight", 1944};
inline constexpr IntKey OnlineListTop{kWindow, "OnlineListTop", 0};
inline constexpr IntKey OnlineListLeft{kWindow, "OnlineListLeft", 0};
inline constexpr IntKey OnlineListWidth{kWindow, "OnlineListWidth", 3972};
inline constexpr IntKey OnlineListHeight{kWindow, "OnlineListHeight", 1944};

// Left comes before top here, as PlacementKeys declares them, although the keys above are listed
// with top first.
inline constexpr PlacementKeys DataListPlacement{DataListLeft, DataListTop, DataListWidth, DataListHeight};
inline constexpr PlacementKeys MemoPlacement{MemoLeft, MemoTop, MemoWidth, MemoHeight};
inline constexpr PlacementKeys LogListPlacement{LogListLeft, LogListTop, LogListWidth, LogListHeight};
inline constexpr PlacementKeys OnlineListPlacement{OnlineListLeft, OnlineListTop, OnlineListWidth,
                                                   OnlineListHeight};

// Color (decimal colour values read as text)
inline constexpr std::string_view kWhite = "16777215";
// Three equal colour bytes of 192: 192 * 65536 + 192 * 256 + 192 = 12632256.
inline constexpr std::string_view kLightGrey = "12632256";
// The value lies 8 above the lowest signed 32-bit integer, so code that turns this text into a
// number has to accept the minus sign and the full int range.
inline constexpr std::string_view kWindowText = "-2147483640";
inline constexpr TextKey Back{kColor, "Back", kLightGrey, kLongBuffer};
inline constexpr TextKey IDFont{kColor, "IDFont", kWindowText, kLongBuffer};
inline constexpr TextKey IDBack{kColor, "IDBack", kWhite, kLongBuffer};
inline constexpr TextKey HANFont{kColor, "HANFont", kWindowText, kLongBuffer};
inline constexpr TextKey HANBack{kColor, "HANBack", kWhite, kLongBuffer};
inline constexpr TextKey GPFont{kColor, "GPFont", kWindowText, kLongBuffer};
inline constexpr TextKey GPBack{kColor, "GPBack", kWhite, kLongBuffer};
inline constexpr TextKey MEMOFont{kColor, "MEMOFont", kWindowText, kLongBuffer};
inline constexpr TextKey MEMOBack{kColor, "MEMOBack", kWhite, kLongBuffer};
inline constexpr TextKey DATEFont{kColor, "DATEFont", kWindowText, kLongBuffer};
inline constexpr TextKey DATEBack{kColor, "DATEBack", kWhite, kLongBuffer};
inline constexpr TextKey IDBtn{kColor, "IDBtn", kWindowText, kLongBuffer};
inline constexpr TextKey HANBtn{kColor, "HANBtn", kWindowText, kLongBuffer};
inline constexpr TextKey GPBtn{kColor, "GPBtn", kWindowText, kLongBuffer};
inline constexpr TextKey DetFont{kColor, "DetFont", kWindowText, kLongBuffer};
inline constexpr TextKey DetBack{kColor, "DetBack", kWhite, kLongBuffer};
inline constexpr TextKey DataListBackColor{kColor, "DataListBackColor", kWhite, kLongBuffer};
inline constexpr TextKey DataListForeColor{kColor, "DataListForeColor", kWindowText, kLongBuffer};
// The one colour key with the short buffer; its 29 bytes still hold the 11 characters of the
// default. It has to be declared before DetailFont, which takes its address.
inline constexpr TextKey DetailForeColor{kColor, "DetailForeColor", kWindowText, kShortBuffer};
inline constexpr TextKey ConectBackColor{kColor, "ConectBackColor", kWhite, kLongBuffer};
inline constexpr TextKey ConectForeColor{kColor, "ConectForeColor", kWindowText, kLongBuffer};

// The fonts of the main window's detail view and of the detail window.
inline constexpr FontKeys DetailViewFont{DetailViewFontName,      DetailViewFontSize,
                                         DetailViewFontBold,      DetailViewFontItalic,
                                         DetailViewFontUnderline, DetailViewFontStrikethru,
                                         nullptr};
// The name, size and flag keys are copied into the struct, while the colour is referred to by
// address. The order must follow the members of FontKeys.
inline constexpr FontKeys DetailFont{DetailFontName,      DetailFontSize,      DetailFontBold,
                                     DetailFontItalic,    DetailFontUnderline, DetailFontStrikethru,
                                     &DetailForeColor};

// Print
inline constexpr IntKey Page{kPrint, "Page", 45};
inline constexpr TextKey FontName{kPrint, "FontName", "System", kShortBuffer};
// Kept as text, unlike the sizes of the detail fonts, so a stored "10.5" comes back whole where an
// IntKey would give 10. The caller has to convert it.
inline constexpr TextKey FontSize{kPrint, "FontSize", "9", kShortBuffer};
// Both print options are on by default, in the same -1 form as the capture flags.
inline constexpr IntKey MemoOption{kPrint, "MemoOption", -1};
inline constexpr IntKey DateOption{kPrint, "DateOption", -1};
// The folder of the PDF file last printed to.
inline constexpr TextKey PdfFolder{kPrint, "PdfFolder", "", kPathBuffer};

}  // namespace keys
}  // namespace vorn::ledger
