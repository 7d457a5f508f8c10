#include "capture/capture_rules.h"

#include <cstdint>
#include <vector>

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

namespace {

ShapeFilter CompileShapes() {
  std::vector<LineShape> shapes;
  for (const NamedRule* rule : LogRules()) shapes.push_back(rule->shape);
  return ShapeFilter(shapes);
}

}  // namespace

const ShapeFilter& LogRuleFilter() {
  static const ShapeFilter filter = CompileShapes();
  return filter;
}

const NamedRule* ApplyLogRules(LineParse& p) {
  const ShapeFilter& filter = LogRuleFilter();
  const auto rules = LogRules();
  std::uint64_t left = p.rule_candidates ? *p.rule_candidates : filter.Candidates(p.line);
  if (left == 0) return nullptr;
  const ShapeFilter::Line line(p.line);
  for (; left != 0; left &= left - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(left));
    if (filter.Fits(k, line) && rules[k]->apply(p)) return rules[k];
  }
  return nullptr;
}

}  // namespace vorn::capture
