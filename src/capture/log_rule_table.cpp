/*
 * Joins the PC-VAN and NIFTY rule rows into one table and compiles their shapes into a filter in
 * the same order, so shape n belongs to rule n.
 */
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "capture/capture_rules.h"

namespace vorn::capture {
namespace {

// Two passes put rows marked `tried_last` behind those of both services; within a pass PC-VAN
// precedes NIFTY. The pointers need the services' rows to stay in place.
std::vector<const RuleRow*> OrderRules() {
  std::vector<const RuleRow*> rules;
  for (const bool last : {false, true}) {
    for (const auto service : {PcVanRules(), NiftyRules()}) {
      for (const RuleRow& row : service) {
        if (row.text.tried_last == last) rules.push_back(&row);
      }
    }
  }
  // A line's candidates are one bit per rule.
  if (rules.size() > 64) throw std::logic_error("more log rules than candidate bits");
  return rules;
}

ShapeFilter CompileShapes() {
  std::vector<LineShape> shapes;
  for (const RuleRow* rule : LogRules()) shapes.push_back(rule->text.shape);
  return ShapeFilter(shapes);
}

}  // namespace

// Built once, on the first call, even when threads race.
std::span<const RuleRow* const> LogRules() {
  static const std::vector<const RuleRow*> rules = OrderRules();
  return rules;
}

const ShapeFilter& LogRuleFilter() {
  static const ShapeFilter filter = CompileShapes();
  return filter;
}

}  // namespace vorn::capture
