#include "capture/capture_rules.h"

namespace vorn::capture {

std::span<const NamedRule* const> LogRules() {
  static constexpr const NamedRule* kRules[] = {
      &kChatTwoMembers,      &kChatOneMember,        &kCircleMember,
      &kBoardName,           &kBoardTitle,           &kMailDateLine,
      &kMailSenderOrReceiver, &kGatewayMailAddress,  &kChatDashed,
      &kChatDashedIndented,  &kChatHandleBracketed,  &kChatHandleDashed,
      &kForumHeaderDashed,   &kForumHeaderRoom,      &kForumListLine,
      &kForumListLineShort,  &kForumMessageHeader,   &kConference,
      &kCbJobThreeDigits,    &kCbJobTwoDigits,       &kCbJobOneDigit,
      &kBulletinEntry,       &kBulletinHandle,       &kMailList,
      &kMailListSecond,      &kMailListThird,        &kHomePageWithHandle,
      &kHomePageWithoutHandle, &kSoftwarePayment,    &kPaymentNotice,
  };
  return kRules;
}

const NamedRule* ApplyLogRules(LineParse& p) {
  for (const NamedRule* rule : LogRules()) {
    if (rule->apply(p)) return rule;
  }
  return nullptr;
}

}  // namespace vorn::capture
