// The commands of the main window. A picture button and the menu item with the same job
// run the same command.
#pragma once

namespace vorn::mainwin {

enum class Command {
  // ﾌｧｲﾙ
  Search,          // cmdDATA(0) / mnuDATA(0)
  Register,        // cmdDATA(1) / mnuDATA(1)
  Delete,          // cmdDATA(2) / mnuDATA(2)
  DetailWindow,    // cmdSYS(1) / mnuDETWIN
  MemoSearch,      // mnuMEMOKEN
  ListWindow,      // cmdSYS(2) / mnuLIST
  Count,           // cmdSYS(3) / mnuNUM
  CaptureFile,     // mnuLOG
  DateCorrection,  // mnuDATECHK
  TerminalLink,    // cmdCONECT / mnuCONECT
  DataFileChoice,  // mnuDATAFILE
  Exit,            // cmdSYS(0) / mnuEND
  // 編集
  ImportId,        // cmdMAIN(0) / mnuMAIN(0)
  ImportHandle,    // cmdMAIN(1) / mnuMAIN(1)
  MemoPaste,       // mnuMEMOP
  CopyId,          // cmdCOPY(0) / mnuCOPY(0)
  CopyHandle,      // cmdCOPY(1) / mnuCOPY(1)
  CopyWithHeader,  // mnuCOPY(2)
  ClearAll,        // cmdCLA(0) / mnuCLA(0)
  ClearId,         // cmdCLA(1) / mnuCLA(1)
  ClearHandle,     // cmdCLA(2) / mnuCLA(2)
  ClearMemo,       // cmdCLA(3) / mnuCLA(3)
  SendId,          // cmdIDCONE / mnuIDCONE
  NextGroup,       // cmdMAIN(2) / mnuGP
  // 設定
  TopWindow,       // mnuVORNSET(0)
  TipHelp,         // mnuVORNSET(1)
  DetailView,      // mnuVORNSET(2)
  DateOverwrite,   // mnuDATAOVERWRITE
  HpVan,           // mnuHPVAN
  SizeStandard,    // mnuFORMSIZE(0)
  SizeMini,        // mnuFORMSIZE(1)
  SizeMoreMini,    // mnuFORMSIZE(2)
  ColorSettings,   // mnuCOLORSET
  DetailViewFont,  // mnuVIEWFONT
  // ﾍﾙﾌﾟ
  HelpContents,    // mnuHELPINDEX
  HelpKeyword,     // mnuHELPKEY
  HelpOnHelp,      // mnuHELPONHELP
  About,           // mnuABOUT
};

}  // namespace vorn::mainwin
