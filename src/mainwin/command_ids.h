// The commands of the main window. A picture button and the menu item with the same job
// run the same command; which control runs which is in the tables of main_window.cpp and
// menu_tree.cpp, grouped here by the menu that holds them.
#pragma once

namespace vorn::mainwin {

enum class Command {
  // ﾌｧｲﾙ
  Search,
  Register,
  Delete,
  DetailWindow,
  MemoSearch,
  ListWindow,
  Count,           // the count report
  CaptureFile,     // "ファイルからの取込"
  DateCorrection,
  TerminalLink,
  DataFileChoice,
  Exit,
  // 編集
  ImportId,
  ImportHandle,
  MemoPaste,
  CopyId,
  CopyHandle,
  CopyWithHeader,  // the ID with the head of a mail
  ClearAll,
  ClearId,
  ClearHandle,
  ClearMemo,
  SendId,          // the ID typed into the terminal
  NextGroup,
  // 設定
  TopWindow,       // the toggles of the 設定 menu
  TipHelp,
  DetailView,
  DateOverwrite,
  HpVan,           // handles of home pages and boards
  SizeStandard,    // the three window sizes
  SizeMini,
  SizeMoreMini,
  ColorSettings,
  DetailViewFont,
  // ﾍﾙﾌﾟ
  HelpContents,
  HelpKeyword,
  HelpOnHelp,
  About,
};

}  // namespace vorn::mainwin
