// The marks and labels of the captured-entry line and the literal texts the log rules look
// for, as cp932 bytes (converted once).
#pragma once

#include <string>

namespace vorn::capture {

struct CaptureTexts {
  // Status marks (the square or triangle and one blank: three columns).
  std::string not_in_ledger;   // "■ "
  std::string registered;      // "▼ "

  // Labels.
  std::string pcv_chat;        // "PCV OLT"
  std::string pcv_circle;      // "PCV ｻｰｸﾙ/ｸﾗﾌﾞ"
  std::string pcv_board;       // "PCV " + board name
  std::string pcv_mail;        // "PCV メール"
  std::string pcv_payment;     // "PCV SW送金"
  std::string nif_prefix;      // "NIF "
  std::string nif_bulletin;    // "NIF 掲示板"
  std::string nif_cb;          // "NIF CB/RT"
  std::string nif_mail;        // "NIF メール"
  std::string nif_home_page;   // "NIF ＨＰ"
  std::string nif_payment;     // "NIF SW "
  std::string nif_room_suffix; // "番会議室"
  std::string idpick;          // "IDPICKﾃﾞｰﾀ"

  // Marks in log lines.
  std::string sender;          // "発信者："
  std::string receiver;        // "受信者："
  std::string message_count;   // "発言数"
  std::string unread;          // "未読"

  // ID PICK memo lines.
  std::string pick_sex;        // "性別 : "
  std::string pick_address;    // "住所 : "
  std::string pick_count;      // "PICK回数 : "
  std::string pick_last_date;  // "最終PICK日 : "
};

CaptureTexts MakeCaptureTexts();

// Built once; inline so that the rules pay one test per use.
inline const CaptureTexts& Texts() {
  static const CaptureTexts texts = MakeCaptureTexts();
  return texts;
}

}  // namespace vorn::capture
