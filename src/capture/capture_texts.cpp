/*
 * Builds the one set of cp932 labels and marks that Texts() keeps in a function-local static, so
 * the conversions run at its first call. Entries of plain ASCII have the same bytes in cp932 and
 * are assigned unconverted.
 */
#include "capture/capture_texts.h"

#include "text/cp932.h"

namespace vorn::capture {

CaptureTexts MakeCaptureTexts() {
  using text::Cp932;
  // Designated initialisers must stay in the order in which CaptureTexts declares its fields.
  return {
      .not_in_ledger = Cp932("■ "),
      .registered = Cp932("▼ "),
      .pcv_chat = "PCV OLT",
      .pcv_circle = Cp932("PCV ｻｰｸﾙ/ｸﾗﾌﾞ"),
      .pcv_board = "PCV ",
      .pcv_mail = Cp932("PCV メール"),
      .pcv_payment = Cp932("PCV SW送金"),
      .nif_prefix = "NIF ",
      .nif_bulletin = Cp932("NIF 掲示板"),
      .nif_cb = "NIF CB/RT",
      .nif_mail = Cp932("NIF メール"),
      .nif_home_page = Cp932("NIF ＨＰ"),
      .nif_payment = "NIF SW ",
      .nif_room_suffix = Cp932("番会議室"),
      .idpick = Cp932("IDPICKﾃﾞｰﾀ"),
      .sender = Cp932("発信者："),
      .receiver = Cp932("受信者："),
      .message_count = Cp932("発言数"),
      .unread = Cp932("未読"),
      .pick_sex = Cp932("性別 : "),
      .pick_address = Cp932("住所 : "),
      .pick_count = Cp932("PICK回数 : "),
      .pick_last_date = Cp932("最終PICK日 : "),
  };
}

}  // namespace vorn::capture
