/*
 * Holds the main window's menus as constant tables and hands them out as spans. A caller walks
 * MainMenus() to the entries of a menu and finds there a command to run, a separator, or the size
 * submenu, whose items come from SizeMenuEntries(). The tables have static storage, so the spans
 * and the text views in them stay valid for the whole run and nobody has to free them.
 */
#include "mainwin/menu_tree.h"

#include <array>

namespace vorn::mainwin {
namespace {

using C = Command;

constexpr MenuEntry Item(std::string_view name, int index, std::string_view caption, Command c) {
  return {name, index, caption, c};
}
// A separator is known by its missing command together with submenu being false; a missing command
// alone also fits the size submenu.
constexpr MenuEntry Separator(std::string_view name) { return {name, -1, {}, std::nullopt}; }

// Both access keys of a caption sit on the same key of a Japanese keyboard, as S and ﾄ do for 検索.
// Within one menu no letter or katakana is used twice; a new item has to keep to that, or its key
// becomes ambiguous.
constexpr std::array kFileMenu{
    Item("mnuDATA", 0, "検索(&S&ﾄ)", C::Search),
    Item("mnuDATA", 1, "登録(&R&ｽ)", C::Register),
    Item("mnuDATA", 2, "削除(&D&ｼ)", C::Delete),
    Item("mnuDETWIN", -1, "詳細データ編集(&E&ｲ)...", C::DetailWindow),
    Separator("mnuFILEVER0"),
    Item("mnuMEMOKEN", -1, "メモ欄の検索(&M&ﾓ)...", C::MemoSearch),
    Separator("mnuFILEVER1"),
    Item("mnuLIST", -1, "リスト(&L&ﾘ)", C::ListWindow),
    Item("mnuNUM", -1, "件数(&C&ｿ)", C::Count),
    Item("mnuLOG", -1, "ファイルからの取込(&G&ｷ)...", C::CaptureFile),
    Item("mnuDATECHK", -1, "DATEデータの修正(&Z&ﾂ)...", C::DateCorrection),
    Separator("mnuFILEVER2"),
    Item("mnuCONECT", -1, "Quolan連動(&T&ｶ)", C::TerminalLink),
    Separator("mnuFILEVER3"),
    Item("mnuDATAFILE", -1, "使用ﾃﾞｰﾀﾌｧｲﾙの選択(&F&ﾊ)...", C::DataFileChoice),
    Separator("mnuFILEVER4"),
    Item("mnuEND", -1, "終了(&X&ｻ)", C::Exit),
};

constexpr std::array kEditMenu{
    Item("mnuMAIN", 0, "ＩＤ取込(&I&ﾆ)", C::ImportId),
    Item("mnuMAIN", 1, "ﾊﾝﾄﾞﾙ取込(&H&ｸ)", C::ImportHandle),
    Separator("mnuEDITVER1"),
    Item("mnuMEMOP", -1, "メモ欄への張り付け(&P&ｾ)", C::MemoPaste),
    Separator("mnuEDITVER2"),
    Item("mnuCOPY", 0, "ＩＤ欄のコピー(&C&ｿ)", C::CopyId),
    Item("mnuCOPY", 1, "ﾊﾝﾄﾞﾙ欄のコピー(&V&ﾋ)", C::CopyHandle),
    Item("mnuCOPY", 2, "ＩＤ欄の｢TO:｣｢SUB:｣つきコピー(&T&ｶ)", C::CopyWithHeader),
    Separator("mnuEDITVER3"),
    Item("mnuCLA", 0, "全欄クリア(&A&ﾁ)", C::ClearAll),
    Item("mnuCLA", 1, "ＩＤ欄クリア(&D&ｼ)", C::ClearId),
    Item("mnuCLA", 2, "ﾊﾝﾄﾞﾙ欄クリア(&J&ﾏ)", C::ClearHandle),
    Item("mnuCLA", 3, "メモ欄クリア(&M&ﾓ)", C::ClearMemo),
    Separator("mnuEDITVER4"),
    Item("mnuIDCONE", -1, "ＩＤ欄を通信ソフトへ送出(&L&ﾘ)", C::SendId),
    Separator("mnuEDITVER5"),
    Item("mnuGP", -1, "グループ選択(&G&ｷ)", C::NextGroup),
};

// The size entry is written out as a MenuEntry because Item() demands a command and leaves submenu
// false.
constexpr std::array kSetMenu{
    Item("mnuVORNSET", 0, "常に前面に表示する(&T&ｶ)", C::TopWindow),
    Item("mnuVORNSET", 1, "チップヘルプを表示する(&H&ｸ)", C::TipHelp),
    Item("mnuVORNSET", 2, "詳細データビューワーを表示する(&W&ﾃ)", C::DetailView),
    Separator("mnuSETVER2"),
    Item("mnuDATAOVERWRITE", -1, "更新時、DATEﾃﾞｰﾀを現在の日時にする(&D&ｼ)", C::DateOverwrite),
    Item("mnuHPVAN", -1, "NIF･HP,PCVﾎﾞｰﾄﾞのﾊﾝﾄﾞﾙに対応させる(&B&ｺ)", C::HpVan),
    Separator("mnuSETVER3"),
    MenuEntry{"mnuSIZE", -1, "サイズ変更(&S&ﾄ)", std::nullopt, true},
    Separator("mnuSETVET1"),
    Item("mnuCOLORSET", -1, "カラー設定(&C&ｿ)...", C::ColorSettings),
    Item("mnuVIEWFONT", -1, "詳細データビューワーのﾌｫﾝﾄ設定(&F&ﾊ)...", C::DetailViewFont),
};

constexpr std::array kSizeMenu{
    Item("mnuFORMSIZE", 0, "標準(&N&ﾐ)", C::SizeStandard),
    Item("mnuFORMSIZE", 1, "ミニ(&M&ﾓ)", C::SizeMini),
    Item("mnuFORMSIZE", 2, "もっとミニ(&V&ﾋ)", C::SizeMoreMini),
};

constexpr std::array kHelpMenu{
    Item("mnuHELPINDEX", -1, "目次(&C&ｿ)", C::HelpContents),
    Item("mnuHELPKEY", -1, "キーワードで検索(&S&ﾄ)...", C::HelpKeyword),
    Separator("mnuVERHELP1"),
    Item("mnuHELPONHELP", -1, "ヘルプの使い方(&H&ｸ)", C::HelpOnHelp),
    Separator("mnuVERHELP2"),
    Item("mnuABOUT", -1, "バージョン情報(&A&ﾁ)...", C::About),
};

// Must stay below the entry tables, since each Menu keeps a span into one of them.
constexpr std::array kMenus{
    Menu{"mnuFILE", 0, kFileMenu},
    Menu{"mnuEDIT", 1, kEditMenu},
    Menu{"mnuSET", 2, kSetMenu},
    Menu{"mnuHELP", 3, kHelpMenu},
};

}  // namespace

std::span<const Menu> MainMenus() { return kMenus; }

std::span<const MenuEntry> SizeMenuEntries() { return kSizeMenu; }

}  // namespace vorn::mainwin
