#include "capture/capture_rules.h"

namespace vorn::capture {

std::span<const NamedRule> LogRules() {
  static constexpr NamedRule kRules[] = {
      {"P1", ChatTwoMembers},        {"P2", ChatOneMember},
      {"P3", CircleMember},          {"P4", BoardName},
      {"P5", BoardTitle},            {"P6", MailDateLine},
      {"P7", MailSenderOrReceiver},  {"P8", GatewayMailAddress},
      {"P9", ChatDashed},            {"P10", ChatDashedIndented},
      {"P11", ChatHandleBracketed},  {"P12", ChatHandleDashed},
      {"N1", ForumHeaderDashed},     {"N2", ForumHeaderRoom},
      {"N3", ForumListLine},         {"N4", ForumListLineShort},
      {"N5", ForumMessageHeader},    {"N6", Conference},
      {"N7", CbJobThreeDigits},      {"N8", CbJobTwoDigits},
      {"N9", CbJobOneDigit},         {"N10", BulletinEntry},
      {"N11", BulletinHandle},       {"N12", MailList},
      {"N13", MailListSecond},       {"N14", MailListThird},
      {"N15", HomePageWithHandle},   {"N16", HomePageWithoutHandle},
      {"N17", SoftwarePayment},      {"P13", PaymentNotice},
  };
  return kRules;
}

}  // namespace vorn::capture
